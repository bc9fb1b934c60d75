// Facebook Audience Network as the game sees it: the SDK's initialisation and its
// banner view, interstitial and rewarded-video objects with their callbacks. A
// test-mode implementation answers with scripted results.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ads/sdk/ad_call_log.h"
#include "platform/core/engine_system.h"
#include "platform/time/deferred_calls.h"

namespace qv {

class GameObject;

enum class FbAdSize { Banner50, Banner90, Rectangle250 };
enum class FbAdPosition { CUSTOM = 0, TOP = 1, BOTTOM = 2 };

// Callbacks are plain members the game sets before loading; a released ad gets
// no further callbacks.
class FbBannerView {
 public:
  virtual ~FbBannerView() = default;
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailed;
  std::function<void()> onImpression;
  std::function<void()> onClick;

  virtual void registerOwner(GameObject& owner) = 0;
  virtual void load() = 0;
  virtual bool show(FbAdPosition position) = 0;
  virtual bool show(double y) = 0;  // a custom vertical offset
  virtual void dispose() = 0;
};

class FbInterstitialAd {
 public:
  virtual ~FbInterstitialAd() = default;
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailed;
  std::function<void()> onImpression;
  std::function<void()> onClick;
  std::function<void()> onClosed;
  std::function<void()> onActivityDestroyed;

  virtual void registerOwner(GameObject& owner) = 0;
  virtual void load() = 0;
  virtual bool show() = 0;
  virtual void dispose() = 0;
};

class FbRewardedVideoAd {
 public:
  virtual ~FbRewardedVideoAd() = default;
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailed;
  std::function<void()> onImpression;
  std::function<void()> onClick;
  std::function<void()> onClosed;
  std::function<void()> onRewardConfirmed;  // server-side reward confirmation
  std::function<void()> onRewardRejected;
  std::function<void()> onActivityDestroyed;

  virtual void registerOwner(GameObject& owner) = 0;
  virtual void load() = 0;
  // Throws when nothing is loaded, as the SDK does.
  virtual bool show() = 0;
  virtual void dispose() = 0;
};

class FacebookAdsSdk : public EngineSystem {
 public:
  [[nodiscard]] virtual bool isInitialized() const = 0;
  virtual void initialize() = 0;
  virtual std::shared_ptr<FbBannerView> createBannerView(const std::string& placementId, FbAdSize size) = 0;
  virtual std::shared_ptr<FbInterstitialAd> createInterstitialAd(const std::string& placementId) = 0;
  virtual std::shared_ptr<FbRewardedVideoAd> createRewardedVideoAd(const std::string& placementId) = 0;
};

// Test mode. Results by format, from now on:
//   banner:       complete (loads) | fail | silent
//   interstitial: complete (loads; a show is closed, then its activity destroyed) | fail | silent
//   rewarded:     complete (loads; a show is closed, then its activity destroyed) |
//                 no-close (loads; the activity is destroyed without a close) | fail | silent
// Unscripted formats complete. Initialisation completes in a later frame.
// Queued outcomes (queue()) come first, one an attempt:
//   load (banner, interstitial, rewarded): ok | fail | silent
//   show: interstitial ok | silent; rewarded ok | no-close | silent
class TestFacebookAdsSdk final : public FacebookAdsSdk {
 public:
  void script(std::string_view format, std::string_view result);
  void queue(std::string_view format, const std::vector<std::string>& load, const std::vector<std::string>& show,
             std::optional<double> after);
  [[nodiscard]] std::string resultFor(const std::string& format) const;
  // The next queued outcome of that format and phase, if any.
  [[nodiscard]] std::optional<QueuedOutcome> takeQueued(std::string_view format, std::string_view phase) {
    return queued_.take(format, phase);
  }

  [[nodiscard]] bool isInitialized() const override { return initialized_; }
  void initialize() override;
  std::shared_ptr<FbBannerView> createBannerView(const std::string& placementId, FbAdSize size) override;
  std::shared_ptr<FbInterstitialAd> createInterstitialAd(const std::string& placementId) override;
  std::shared_ptr<FbRewardedVideoAd> createRewardedVideoAd(const std::string& placementId) override;

  [[nodiscard]] int liveObjects() const noexcept { return live_; }
  void inputFrame() override { deferred_.deliver(); }

  // For the test-mode objects.
  DeferredCalls& deferred() noexcept { return deferred_; }
  void record(std::string call, std::vector<std::string> args = {});
  void objectReleased() noexcept { --live_; }

 private:
  std::map<std::string, std::string, std::less<>> scripts_;
  OutcomeQueues queued_;
  DeferredCalls deferred_;
  bool initialized_ = false;
  bool initializing_ = false;
  int live_ = 0;
  int serial_ = 0;
  friend class TestFbBannerView;
  friend class TestFbInterstitialAd;
  friend class TestFbRewardedVideoAd;
};

}  // namespace qv
