// Test-mode Facebook Audience Network: scripted outcomes, delivered in a later frame.
#include "ads/sdk/facebook_ads_sdk.h"

#include <stdexcept>
#include <vector>

#include "ads/sdk/ad_call_log.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace qv {

namespace {

// Plays the Facebook ad SDK from scripted words. The SDK object creates banner, interstitial and
// rewarded objects, which log their calls through it and ask it for outcomes: a queued one first,
// then the standing script, then "complete". Callbacks go through later(), which posts them to the
// SDK's deferred queue and drops them if the object is released or gone by delivery. An
// interstitial or rewarded video must load before each show, while a banner stays loaded.
const char* positionName(FbAdPosition p) {
  switch (p) {
    case FbAdPosition::CUSTOM:
      return "custom";
    case FbAdPosition::TOP:
      return "top";
    case FbAdPosition::BOTTOM:
      return "bottom";
  }
  return "?";
}

// Shared behaviour of the three test-mode ad objects: a name for the record, and
// callbacks that stop once the object is released.
template <class Base>
class TestFbObject : public Base, public std::enable_shared_from_this<TestFbObject<Base>> {
 public:
  // sdk_ is a plain reference, so the SDK must outlive its ad objects: even the destructor of one
  // that was not disposed calls into it.
  TestFbObject(TestFacebookAdsSdk& sdk, std::string kind, std::string placement)
      : sdk_(sdk), kind_(std::move(kind)), placement_(std::move(placement)) {}
  // objectReleased is reported once per object, here or in the first dispose(). The released_ flag
  // keeps a disposed object from being counted again.
  ~TestFbObject() override {
    if (!released_) sdk_.objectReleased();
  }
  void registerOwner(GameObject& owner) override { sdk_.record(kind_ + "-register", {placement_, owner.name()}); }
  void dispose() override {
    sdk_.record(kind_ + "-dispose", {placement_});
    if (!released_) sdk_.objectReleased();
    released_ = true;
  }
  // The kind is also the format the outcome is scripted under.
  void load() override {
    sdk_.record(kind_ + "-load", {placement_});
    // The queued outcome is used up by the call itself, even if the object is disposed before the
    // callback is due.
    const auto queued = sdk_.takeQueued(kind_, "load");
    const std::string r = queued ? queued->result : sdk_.resultFor(kind_);
    if (r == "silent") return;
    later(queued, [r](TestFbObject& o) {
      if (r == "fail") {
        if (o.onFailed) o.onFailed("test mode: no fill");
      } else {
        // Set before the callback so that an onLoaded handler can call show() directly.
        o.loaded_ = true;
        fire(o.onLoaded);
      }
    });
  }

 protected:
  // Runs fn in a later frame (or after the queued outcome's delay) unless the
  // object has been released or is gone.
  template <class F>
  void later(const std::optional<QueuedOutcome>& queued, F fn) {
    // The weak pointer lets a pending callback pass without keeping the ad alive. shared_from_this
    // needs a shared_ptr owner, which the create methods provide through make_shared.
    std::weak_ptr<TestFbObject> self = this->shared_from_this();
    deliverOutcome(sdk_.deferred(), queued, [self, fn] {
      // The locked pointer keeps the object alive until fn returns, even if a handler drops the
      // last outside reference. released_ is tested only once, so a dispose() inside one handler
      // does not stop the later callbacks of the same fn.
      if (auto p = self.lock(); p && !p->released_) fn(*p);
    });
  }
  static void fire(const std::function<void()>& f) {
    if (f) f();
  }
  TestFacebookAdsSdk& sdk_;
  std::string kind_;
  std::string placement_;
  bool released_ = false;
  bool loaded_ = false;
};

class TestBanner final : public TestFbObject<FbBannerView> {
 public:
  using TestFbObject::TestFbObject;
  bool show(FbAdPosition position) override {
    sdk_.record("banner-show", {placement_, positionName(position)});
    return loaded_;
  }
  bool show(double y) override {
    // The cast drops the fraction, so y = 12.9 is logged as "y=12".
    sdk_.record("banner-show", {placement_, "y=" + std::to_string(static_cast<int>(y))});
    return loaded_;
  }
};

class TestInterstitial final : public TestFbObject<FbInterstitialAd> {
 public:
  using TestFbObject::TestFbObject;
  bool show() override {
    sdk_.record("interstitial-show", {placement_});
    // An unloaded ad returns before takeQueued, so the early call does not use up a queued show
    // outcome.
    if (!loaded_) return false;
    loaded_ = false;
    const auto queued = sdk_.takeQueued("interstitial", "show");
    // The show counts as started, but no impression, close or activity callback follows.
    if (queued && queued->result == "silent") return true;
    later(queued, [](TestFbObject& o) {
      auto& a = static_cast<TestInterstitial&>(o);
      fire(a.onImpression);
      fire(a.onClosed);
      // The close handler may release the ad; its activity still goes away.
      fire(a.onActivityDestroyed);
    });
    return true;
  }
};

class TestRewarded final : public TestFbObject<FbRewardedVideoAd> {
 public:
  using TestFbObject::TestFbObject;
  bool show() override {
    sdk_.record("rewarded-show", {placement_});
    // An unloaded rewarded video throws where the interstitial returns false, so callers must wait
    // for onLoaded before each show.
    if (!loaded_) throw std::runtime_error("rewarded video shown before it loaded");
    loaded_ = false;
    const auto queued = sdk_.takeQueued("rewarded", "show");
    if (queued && queued->result == "silent") return true;
    // Decided when show() is called, so a later script change does not affect this showing. With
    // "no-close" the impression and the end of the activity are reported without onClosed; other
    // words, even "fail" scripted after the load, do close.
    const bool closes = (queued ? queued->result : sdk_.resultFor("rewarded")) != "no-close";
    later(queued, [closes](TestFbObject& o) {
      auto& a = static_cast<TestRewarded&>(o);
      fire(a.onImpression);
      // Copies: the close handler releases the ad, and the activity's end is still reported.
      auto destroyed = a.onActivityDestroyed;
      if (closes) fire(a.onClosed);
      fire(destroyed);
    });
    return true;
  }
};

}  // namespace

namespace {
void requireFormat(std::string_view format) {
  if (format != "banner" && format != "interstitial" && format != "rewarded")
    throw std::invalid_argument("facebook: unknown format '" + std::string(format) +
                                "' (one of: banner, interstitial, rewarded)");
}
}  // namespace

void TestFacebookAdsSdk::script(std::string_view format, std::string_view result) {
  requireFormat(format);
  const std::vector<std::string> words = format == "rewarded"
                                             ? std::vector<std::string>{"complete", "no-close", "fail", "silent"}
                                             : std::vector<std::string>{"complete", "fail", "silent"};
  requireScriptedResult("facebook", format, result, words);
  scripts_[std::string(format)] = std::string(result);
}

void TestFacebookAdsSdk::queue(std::string_view format, const std::vector<std::string>& load,
                               const std::vector<std::string>& show, std::optional<double> after) {
  requireFormat(format);
  // Refused before either add, so a bad banner request queues nothing.
  if (format == "banner" && !show.empty()) throw std::invalid_argument("facebook banner: only load= can be queued");
  std::vector<std::string> shows{"ok", "complete", "silent"};
  if (format == "rewarded") shows.push_back("no-close");
  queued_.add("facebook", format, "load", load, after, {"ok", "complete", "fail", "silent"});
  queued_.add("facebook", format, "show", show, after, shows);
}

std::string TestFacebookAdsSdk::resultFor(const std::string& format) const {
  auto it = scripts_.find(format);
  return it == scripts_.end() ? "complete" : it->second;
}

void TestFacebookAdsSdk::record(std::string call, std::vector<std::string> args) {
  Engine::current().get<AdCallLog>().add("facebook", std::move(call), std::move(args));
}

void TestFacebookAdsSdk::initialize() {
  record("initialize");
  // Repeated calls are logged but post nothing more. initialized_ turns true only when the
  // deferred call runs, not on return from here.
  if (initializing_ || initialized_) return;
  initializing_ = true;
  deferred_.post([this] { initialized_ = true; });
}

std::shared_ptr<FbBannerView> TestFacebookAdsSdk::createBannerView(const std::string& placementId, FbAdSize size) {
  record("banner-create", {placementId, size == FbAdSize::Banner50 ? "50" : size == FbAdSize::Banner90 ? "90" : "250"});
  // Counts the new object as live; its objectReleased call is the counterpart.
  ++live_;
  // The kind doubles as the outcome key, so it must equal a format name that requireFormat
  // accepts. With another word, scripts for the format would not be found and loads would fall
  // back to "complete".
  return std::make_shared<TestBanner>(*this, "banner", placementId);
}

std::shared_ptr<FbInterstitialAd> TestFacebookAdsSdk::createInterstitialAd(const std::string& placementId) {
  record("interstitial-create", {placementId});
  ++live_;
  return std::make_shared<TestInterstitial>(*this, "interstitial", placementId);
}

std::shared_ptr<FbRewardedVideoAd> TestFacebookAdsSdk::createRewardedVideoAd(const std::string& placementId) {
  record("rewarded-create", {placementId});
  ++live_;
  return std::make_shared<TestRewarded>(*this, "rewarded", placementId);
}

}  // namespace qv
