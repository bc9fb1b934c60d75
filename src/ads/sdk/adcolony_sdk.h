// The AdColony SDK as the game sees it: configuration with zones, interstitial
// requests for a zone (also the rewarded zone), ad views, and the SDK's events.
// A test-mode implementation answers with scripted results.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/sdk/ad_call_log.h"
#include "platform/core/engine_system.h"
#include "platform/core/event.h"
#include "platform/time/deferred_calls.h"

namespace qv {

struct AdColonyZone {
  std::string identifier;
  bool enabled = true;
  bool rewarded = false;
};

struct AdColonyInterstitial {
  std::string id;
  std::string zoneId;
};

struct AdColonyAdView {
  std::string id;
  std::string zoneId;
};

enum class AdColonyAdSize { Banner, MediumRectangle, Leaderboard, Skyscraper };
enum class AdColonyAdPosition { Top, Bottom };
enum class AdColonyOrientation { Portrait, Landscape, All };

struct AdColonyUserMetadata {
  int age = 0;
  std::string gender;
  std::vector<std::string> interests;
  double latitude = 0;
  double longitude = 0;
  std::string zipCode;
  int householdIncome = 0;
  std::string maritalStatus;
  std::string educationLevel;
  std::vector<std::pair<std::string, std::string>> metadata;
};

struct AdColonyAppOptions {
  bool gdprRequired = false;
  std::string gdprConsentString;
  std::string userId;
  AdColonyOrientation adOrientation = AdColonyOrientation::All;
  std::vector<std::pair<std::string, std::string>> options;
  std::optional<AdColonyUserMetadata> userMetadata;
};

struct AdColonyAdOptions {
  bool showPrePopup = false;
  bool showPostPopup = false;
};

using AdColonyInterstitialPtr = std::shared_ptr<AdColonyInterstitial>;
using AdColonyAdViewPtr = std::shared_ptr<AdColonyAdView>;

class AdColonySdk : public EngineSystem {
 public:
  virtual void configure(const std::string& appId, const AdColonyAppOptions& options,
                         const std::vector<std::string>& zoneIds) = 0;
  virtual void requestInterstitialAd(const std::string& zoneId, const AdColonyAdOptions* options) = 0;
  virtual void showAd(const AdColonyInterstitialPtr& ad) = 0;
  virtual void requestAdView(const std::string& zoneId, AdColonyAdSize size, AdColonyAdPosition position,
                             const AdColonyAdOptions* options) = 0;
  virtual void destroyAdView(const AdColonyAdViewPtr& view) = 0;

  // The SDK's events, raised on the main thread in a later frame. Every handler
  // added runs, so a handler added twice runs twice.
  Event<const std::vector<AdColonyZone>*> onConfigured;  // null: the report carried no list
  Event<AdColonyInterstitialPtr> onInterstitialAvailable;
  Event<const std::string&> onInterstitialRequestFailed;  // zone id
  Event<AdColonyInterstitialPtr> onOpened;
  Event<AdColonyInterstitialPtr> onClosed;
  Event<AdColonyInterstitialPtr> onExpiring;
  Event<const std::string&, bool, const std::string&, int> onRewardGranted;  // zone, success, name, amount
  Event<AdColonyAdViewPtr> onAdViewLoaded;
  Event<AdColonyAdViewPtr> onAdViewFailedToLoad;
  // A native ad-view report (loaded or failed) from which no view could be built.
  Event<> onAdViewReportUnreadable;
};

// Test mode. Results by format, from now on:
//   config:                  complete (every zone asked for) | empty (no zones) | missing (no list) | silent
//   interstitial, rewarded:  complete (available; a show opens, grants with success true for
//                            the rewarded zone, closes) | no-success (the same, granted with
//                            success false) | fail (request failed) | fail-twice (the failure
//                            reported twice) | silent
//   banner:                  complete (view loaded) | fail (view failed) | unreadable | silent
// A zone's format comes from setZoneFormat(); unmapped zones take it from their
// place in the configure call (interstitial, banner, rewarded). Unscripted: complete.
// Queued outcomes (queue()) come first, one an attempt:
//   load: config ok | empty | missing | silent; interstitial, rewarded ok | fail |
//         fail-twice | silent; banner ok | fail | unreadable | silent
//   show (interstitial, rewarded): ok | no-success | silent
class TestAdColonySdk final : public AdColonySdk {
 public:
  void script(std::string_view format, std::string_view result);
  void queue(std::string_view format, const std::vector<std::string>& load, const std::vector<std::string>& show,
             std::optional<double> after);
  void setZoneFormat(const std::string& zoneId, std::string format) { zoneFormats_[zoneId] = std::move(format); }

  void configure(const std::string& appId, const AdColonyAppOptions& options,
                 const std::vector<std::string>& zoneIds) override;
  void requestInterstitialAd(const std::string& zoneId, const AdColonyAdOptions* options) override;
  void showAd(const AdColonyInterstitialPtr& ad) override;
  void requestAdView(const std::string& zoneId, AdColonyAdSize size, AdColonyAdPosition position,
                     const AdColonyAdOptions* options) override;
  void destroyAdView(const AdColonyAdViewPtr& view) override;

  [[nodiscard]] const std::vector<AdColonyAdViewPtr>& liveViews() const noexcept { return views_; }
  [[nodiscard]] const AdColonyAppOptions& lastOptions() const noexcept { return lastOptions_; }
  void inputFrame() override { deferred_.deliver(); }

 private:
  [[nodiscard]] std::string resultFor(const std::string& format) const;
  [[nodiscard]] std::string formatOfZone(const std::string& zoneId) const;

  std::map<std::string, std::string, std::less<>> scripts_;
  OutcomeQueues queued_;
  std::map<std::string, std::string, std::less<>> zoneFormats_;
  std::vector<AdColonyAdViewPtr> views_;
  AdColonyAppOptions lastOptions_;
  DeferredCalls deferred_;
  int serial_ = 0;
};

}  // namespace qv
