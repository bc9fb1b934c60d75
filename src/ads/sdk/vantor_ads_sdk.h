// The Vantor Ads SDK as the game sees it: initialisation, placements loaded and
// shown through listener objects, and one banner. A test-mode implementation
// answers with scripted results.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/sdk/ad_call_log.h"
#include "platform/core/engine_system.h"
#include "platform/time/deferred_calls.h"

namespace qv {

enum class VantorAdsInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class VantorAdsLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class VantorAdsShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, NoConnection, AlreadyShowing,
                                InternalError };
enum class VantorAdsShowCompletionState { Skipped, Completed, Unknown };
enum class VantorBannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };
// The position as the ad call log writes it ("bottom-center").
const char* bannerPositionName(VantorBannerPosition p);

class VantorAdsInitializationListener {
 public:
  virtual ~VantorAdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(VantorAdsInitializationError error, const std::string& message) = 0;
};

class VantorAdsLoadListener {
 public:
  virtual ~VantorAdsLoadListener() = default;
  virtual void OnVantorAdsAdLoaded(const std::string& placementId) = 0;
  virtual void OnVantorAdsFailedToLoad(const std::string& placementId, VantorAdsLoadError error,
                                       const std::string& message) = 0;
};

class VantorAdsShowListener {
 public:
  virtual ~VantorAdsShowListener() = default;
  virtual void OnVantorAdsShowFailure(const std::string& placementId, VantorAdsShowError error,
                                      const std::string& message) = 0;
  virtual void OnVantorAdsShowStart(const std::string& placementId) = 0;
  virtual void OnVantorAdsShowClick(const std::string& placementId) = 0;
  virtual void OnVantorAdsShowComplete(const std::string& placementId, VantorAdsShowCompletionState state) = 0;
};

struct VantorBannerLoadOptions {
  std::function<void()> loadCallback;
  std::function<void(const std::string& message)> errorCallback;
};

struct VantorBannerOptions {
  std::function<void()> clickCallback;
  std::function<void()> hideCallback;
  std::function<void()> showCallback;
};

// Listeners are held weakly: one that is gone when its callback is due gets none.
class VantorAdsSdk : public EngineSystem {
 public:
  virtual void initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                          std::weak_ptr<VantorAdsInitializationListener> listener) = 0;
  [[nodiscard]] virtual bool isInitialized() const = 0;
  virtual void load(const std::string& placementId, std::weak_ptr<VantorAdsLoadListener> listener) = 0;
  virtual void show(const std::string& placementId, std::weak_ptr<VantorAdsShowListener> listener) = 0;

  virtual void bannerSetPosition(VantorBannerPosition position) = 0;
  virtual void bannerLoad(const std::string& placementId, VantorBannerLoadOptions options) = 0;
  virtual void bannerShow(const std::string& placementId, VantorBannerOptions options) = 0;
  virtual void bannerHide(bool destroy) = 0;
  [[nodiscard]] virtual bool bannerIsLoaded() const = 0;
};

// A test-mode interstitial takes as long to load as a real network's, so the
// crash and the start of the count-up are seen before the ad, as on a phone.
// The draws come from a generator of their own, seeded with the run's seed:
// the game's random numbers stay what they were without ads.
class TestAdLoadTimes {
 public:
  static constexpr double kMinSeconds = 1;  // game seconds
  static constexpr double kMaxSeconds = 3;
  explicit TestAdLoadTimes(std::uint64_t seed = 0) { reseed(seed); }
  void reseed(std::uint64_t seed);
  [[nodiscard]] double next();

 private:
  std::mt19937_64 gen_;
};

// Test mode. Results by format ("init", "banner", "interstitial", "rewarded"; a
// placement id also works as a format), from now on:
//   init:   complete | fail | silent
//   banner: complete | fail | silent
//   interstitial, rewarded: complete (loads, shows to the end) | skip (loads, the
//           show is skipped) | show-fail (loads, the show fails) | fail (no fill) | silent
// "silent" never calls back. Unscripted formats complete. Placements are told
// apart by their id ("reward", "inter", "banner" in any letter case).
// Queued outcomes (queue()) come first, one an attempt:
//   load (init, banner, interstitial, rewarded): ok | fail | silent
//   show (interstitial, rewarded):               ok | skip | fail | silent
// ("complete" may stand for ok, "show-fail" for a failed show). An interstitial
// load answers after TestAdLoadTimes unless a queued outcome says after=.
class TestVantorAdsSdk final : public VantorAdsSdk {
 public:
  void seedLoadTimes(std::uint64_t seed) { loadTimes_.reseed(seed); }
  // Throws std::invalid_argument naming the accepted words.
  void script(std::string_view format, std::string_view result);
  void queue(std::string_view format, const std::vector<std::string>& load, const std::vector<std::string>& show,
             std::optional<double> after);

  void initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                  std::weak_ptr<VantorAdsInitializationListener> listener) override;
  [[nodiscard]] bool isInitialized() const override { return initialized_; }
  void load(const std::string& placementId, std::weak_ptr<VantorAdsLoadListener> listener) override;
  void show(const std::string& placementId, std::weak_ptr<VantorAdsShowListener> listener) override;
  void bannerSetPosition(VantorBannerPosition position) override;
  void bannerLoad(const std::string& placementId, VantorBannerLoadOptions options) override;
  void bannerShow(const std::string& placementId, VantorBannerOptions options) override;
  void bannerHide(bool destroy) override;
  [[nodiscard]] bool bannerIsLoaded() const override { return bannerLoaded_; }

  [[nodiscard]] bool bannerVisible() const noexcept { return bannerVisible_; }
  [[nodiscard]] VantorBannerPosition bannerPosition() const noexcept { return bannerPosition_; }
  [[nodiscard]] std::size_t pendingCallbacks() const noexcept { return deferred_.pending(); }

  void inputFrame() override { deferred_.deliver(); }

 private:
  [[nodiscard]] std::string resultFor(const std::string& placementOrFormat) const;
  static std::string formatOf(const std::string& placementId);

  std::map<std::string, std::string, std::less<>> scripts_;
  OutcomeQueues queued_;
  TestAdLoadTimes loadTimes_;
  std::set<std::string> loaded_;
  DeferredCalls deferred_;
  bool initialized_ = false;
  bool bannerLoaded_ = false;
  bool bannerVisible_ = false;
  VantorBannerPosition bannerPosition_ = VantorBannerPosition::BottomCenter;
};

}  // namespace qv
