// Test-mode Vantor Ads: scripted outcomes, delivered in a later frame.
#include "ads/sdk/vantor_ads_sdk.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "ads/sdk/ad_call_log.h"
#include "platform/core/engine.h"

namespace qv {

namespace {

AdCallLog& callLog() { return Engine::current().get<AdCallLog>(); }

std::string lower(std::string_view s) {
  std::string out(s);
  // The parameter is unsigned char because tolower is undefined for a negative char, which a byte
  // above 127 can be.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

const char* bannerPositionName(VantorBannerPosition p) {
  switch (p) {
    case VantorBannerPosition::TopLeft:
      return "top-left";
    case VantorBannerPosition::TopCenter:
      return "top-center";
    case VantorBannerPosition::TopRight:
      return "top-right";
    case VantorBannerPosition::BottomLeft:
      return "bottom-left";
    case VantorBannerPosition::BottomCenter:
      return "bottom-center";
    case VantorBannerPosition::BottomRight:
      return "bottom-right";
    case VantorBannerPosition::Center:
      return "center";
  }
  return "?";
}

// The same run seed gives the same series of load times, and reseeding starts that series over.
void TestAdLoadTimes::reseed(std::uint64_t seed) {
  // Apart from the game's generator, which takes the same seed.
  gen_.seed(seed ^ 0x9e3779b97f4a7c15ULL);
}

double TestAdLoadTimes::next() { return std::uniform_real_distribution<double>(kMinSeconds, kMaxSeconds)(gen_); }

void TestVantorAdsSdk::script(std::string_view format, std::string_view result) {
  const std::string f = lower(format);
  std::vector<std::string> words;
  if (f == "init" || f == "banner")
    words = {"complete", "fail", "silent"};
  else
    words = {"complete", "skip", "show-fail", "fail", "silent"};
  // Checked before anything is stored, so a refused word leaves the earlier script in force.
  requireScriptedResult("vantor", format, result, words);
  // Exact placement ids keep their letter case; format names do not matter.
  const bool isFormat = f == "init" || f == "banner" || f == "interstitial" || f == "rewarded";
  // "Rewarded" is stored as "rewarded", but an id such as "Reward_Main" stays as typed, because
  // resultFor looks ids up exactly. A second script for the same key replaces the first.
  scripts_[isFormat ? f : std::string(format)] = std::string(result);
}

void TestVantorAdsSdk::queue(std::string_view format, const std::vector<std::string>& load,
                             const std::vector<std::string>& show, std::optional<double> after) {
  const std::string f = lower(format);
  const bool placement = f == "interstitial" || f == "rewarded";
  // Both checks come before the first add, so an unknown format, or a show list for init or
  // banner, queues nothing.
  if (!placement && f != "init" && f != "banner")
    throw std::invalid_argument("vantor: unknown format '" + std::string(format) +
                                "' (one of: init, banner, interstitial, rewarded)");
  if (!placement && !show.empty()) throw std::invalid_argument("vantor " + f + ": only load= can be queued");
  queued_.add("vantor", f, "load", load, after, {"ok", "complete", "fail", "silent"});
  queued_.add("vantor", f, "show", show, after, {"ok", "complete", "skip", "fail", "show-fail", "silent"});
}

// The first hit wins, so the order matters: "Rewarded_Inter_1" is rewarded although it also holds
// "inter". The names of the three ad formats map to themselves.
std::string TestVantorAdsSdk::formatOf(const std::string& placementId) {
  const std::string p = lower(placementId);
  if (p.find("reward") != std::string::npos) return "rewarded";
  if (p.find("inter") != std::string::npos) return "interstitial";
  if (p.find("banner") != std::string::npos) return "banner";
  return "other";
}

// The exact key goes before its format. With "interstitial" scripted as fail and "Inter_A" as
// skip, "Inter_A" gives skip and "Inter_B" gives fail.
std::string TestVantorAdsSdk::resultFor(const std::string& key) const {
  if (auto it = scripts_.find(key); it != scripts_.end()) return it->second;
  if (auto it = scripts_.find(formatOf(key)); it != scripts_.end()) return it->second;
  return "complete";
}

void TestVantorAdsSdk::initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                                  std::weak_ptr<VantorAdsInitializationListener> listener) {
  callLog().add("vantor", "initialize",
                {gameId, testMode ? "test" : "live", enablePerPlacementLoad ? "per-placement" : "all"});
  const auto queued = queued_.take("init", "load");
  // A queued "ok" is turned into "complete" because the callback below compares with that word
  // alone and would report a failure for anything else.
  const std::string r = queued ? (queued->result == "ok" ? "complete" : queued->result) : resultFor("init");
  if (r == "silent") return;
  deliverOutcome(deferred_, queued, [this, r, listener] {
    // Set before the listener is looked up, so initialisation takes effect even when the listener
    // is gone, and a listener that loads an ad from its callback already finds the SDK
    // initialised.
    if (r == "complete") initialized_ = true;
    auto l = listener.lock();
    if (!l) return;
    if (r == "complete")
      l->OnInitializationComplete();
    else
      l->OnInitializationFailed(VantorAdsInitializationError::InternalError, "test mode: initialisation failed");
  });
}

void TestVantorAdsSdk::load(const std::string& placementId, std::weak_ptr<VantorAdsLoadListener> listener) {
  callLog().add("vantor", "load", {placementId});
  // A load before initialisation fails whatever was queued, and uses up nothing.
  const std::string format = formatOf(placementId);
  const auto queued = initialized_ ? queued_.take(format, "load") : std::nullopt;
  const std::string r = !initialized_ ? "not-initialized" : queued ? queued->result : resultFor(placementId);
  if (r == "silent") return;
  std::optional<QueuedOutcome> timing = queued;
  // An interstitial gets a drawn delay of 1 to 3 seconds unless its queued outcome brings its own;
  // a queued outcome without one keeps its result and gets the drawn time. Silent loads have
  // returned by now and use up no draw, so they do not shift the times of later loads.
  if (initialized_ && format == "interstitial" && !(queued && queued->after))
    timing = QueuedOutcome{r, loadTimes_.next()};
  deliverOutcome(deferred_, timing, [this, r, placementId, listener] {
    auto l = listener.lock();
    if (r == "not-initialized") {
      if (l) l->OnVantorAdsFailedToLoad(placementId, VantorAdsLoadError::InitializeFailed, "not initialised");
    } else if (r == "fail") {
      if (l) l->OnVantorAdsFailedToLoad(placementId, VantorAdsLoadError::NoFill, "test mode: no fill");
    } else {
      // Reached by every result but the two failures: skip and show-fail decide only how the later
      // show ends. The placement counts as loaded even if the listener is gone. As this is a set,
      // two loads before a show still allow just one show.
      loaded_.insert(placementId);
      if (l) l->OnVantorAdsAdLoaded(placementId);
    }
  });
}

void TestVantorAdsSdk::show(const std::string& placementId, std::weak_ptr<VantorAdsShowListener> listener) {
  callLog().add("vantor", "show", {placementId});
  // A show uses up the load whatever its outcome, even a silent one, so a second show without a
  // new load reports NotReady. A show that is not ready takes nothing from the queue.
  const bool ready = loaded_.erase(placementId) > 0;
  const auto queued = ready ? queued_.take(formatOf(placementId), "show") : std::nullopt;
  std::string r = !ready ? "not-ready" : queued ? queued->result : resultFor(placementId);
  // For example, with "rewarded" scripted as fail and one load queued as ok, the ad loads and its
  // unqueued show runs to the end. Only a fail queued for the show itself becomes a show failure.
  if (r == "fail") r = queued ? "show-fail" : "complete";  // the standing "fail" was the load's
  if (r == "silent") return;
  deliverOutcome(deferred_, queued, [r, placementId, listener] {
    auto l = listener.lock();
    if (!l) return;
    if (r == "not-ready") {
      l->OnVantorAdsShowFailure(placementId, VantorAdsShowError::NotReady, "nothing loaded for this placement");
    } else if (r == "show-fail") {
      l->OnVantorAdsShowFailure(placementId, VantorAdsShowError::VideoPlayerError, "test mode: show failed");
    } else {
      // Start and completion arrive in the same delivery, with no frame between them.
      l->OnVantorAdsShowStart(placementId);
      l->OnVantorAdsShowComplete(
          placementId, r == "skip" ? VantorAdsShowCompletionState::Skipped : VantorAdsShowCompletionState::Completed);
    }
  });
}

void TestVantorAdsSdk::bannerSetPosition(VantorBannerPosition position) {
  callLog().add("vantor", "banner-position", {bannerPositionName(position)});
  bannerPosition_ = position;
}

void TestVantorAdsSdk::bannerLoad(const std::string& placementId, VantorBannerLoadOptions options) {
  callLog().add("vantor", "banner-load", {placementId});
  // Banner results are looked up under "banner", whatever the placement id; the id goes only into
  // the log.
  const auto queued = initialized_ ? queued_.take("banner", "load") : std::nullopt;
  const std::string r = !initialized_ ? "fail" : queued ? queued->result : resultFor("banner");
  if (r == "silent") return;
  deliverOutcome(deferred_, queued, [this, r, options = std::move(options)] {
    if (r == "complete" || r == "ok") {
      bannerLoaded_ = true;
      if (options.loadCallback) options.loadCallback();
    } else if (options.errorCallback) {
      options.errorCallback(initialized_ ? "test mode: no fill" : "not initialised");
    }
  });
}

void TestVantorAdsSdk::bannerShow(const std::string& placementId, VantorBannerOptions options) {
  callLog().add("vantor", "banner-show", {placementId});
  // Without a loaded banner the request ends here: nothing becomes visible and showCallback is not
  // called.
  if (!bannerLoaded_) return;
  // The state changes at once, while the callback waits for the deferred calls to be delivered.
  bannerVisible_ = true;
  deferred_.post([options = std::move(options)] {
    if (options.showCallback) options.showCallback();
  });
}

void TestVantorAdsSdk::bannerHide(bool destroy) {
  callLog().add("vantor", "banner-hide", {destroy ? "destroy" : "keep"});
  bannerVisible_ = false;
  // A banner hidden with destroy needs a new bannerLoad before it can show again; one that is kept
  // can be shown straight away.
  if (destroy) bannerLoaded_ = false;
}

}  // namespace qv
