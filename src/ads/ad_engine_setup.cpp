// Network set-up: allow-lists, the current network of each format, network
// initialisation, the banner's rotation, and the AdColony adapter.
#include <algorithm>

#include "ads/ad_engine.h"
#include "ads/constants.h"
#include "ads/sdk/ad_services.h"
#include "ads/vantor_ads_link.h"
#include "platform/core/engine.h"

namespace {

bool contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

void initializeVantorAds() {
  if (auto* m = VantorAds::AdsManagerLink::instance()) m->InitializeAds();
}

void initializeFacebook() {
  qv::FacebookAdsSdk& fb = qv::facebookAdsSdk();
  if (!fb.isInitialized()) fb.initialize();
}

}  // namespace

void AdEngine::keepAllowed(std::vector<int>& list, const std::vector<int>& allowed) {
  std::erase_if(list, [&](int n) { return !contains(allowed, n); });
}

void AdEngine::removeExtraBanId() { keepAllowed(bannerPriority, BannersdkArray); }
void AdEngine::removeExtraFullId() { keepAllowed(fulladPriority, FullsdkArray); }
void AdEngine::removeExtraVideoId() { keepAllowed(videoadPriority, RewardedsdkArray); }

void AdEngine::initializebannerSdk() {
  if (bannerPriority.empty()) {
    bannerId = 3;
    return;
  }
  removeExtraBanId();
  if (bannerPriorityIndex < static_cast<int>(bannerPriority.size())) bannerId = bannerPriority[bannerPriorityIndex];
  init_banner(bannerId);
}

void AdEngine::initializeFormat(std::vector<int>& list, void (AdEngine::*filter)(), int index, int& current) {
  if (list.empty()) {
    current = 3;
    return;
  }
  (this->*filter)();
  adCol = contains(list, 4);
  facebook = contains(list, 6);
  vantorad = contains(list, 3);
  // AdColony first, Facebook second, Vantor Ads third; none waits for another.
  if (adCol && !is_ADC_Configured) ConfigureAds();
  if (facebook) initializeFacebook();
  if (vantorad) initializeVantorAds();
  if (index < static_cast<int>(list.size())) current = list[index];
}

void AdEngine::initializefulladSdk() {
  initializeFormat(fulladPriority, &AdEngine::removeExtraFullId, fullAdPriorityIndex, fullAdId);
}

void AdEngine::initializevideoadSdk() {
  initializeFormat(videoadPriority, &AdEngine::removeExtraVideoId, videoAdPriorityIndex, rewardAdId);
}

void AdEngine::init_banner(int id) {
  switch (id) {
    case 3:
      initializeVantorAds();
      break;
    case 6:
      initializeFacebook();
      break;
    case 4:
      if (!is_ADC_Configured) ConfigureAds();
      break;
    default:
      break;
  }
}

int AdEngine::change_bannerPriority() {
  // A failure report can arrive while the list is empty (a stray report from a
  // network's layer); the banner then stays where it is.
  if (bannerPriority.empty()) return bannerId;
  if (bannerPriorityIndex < static_cast<int>(bannerPriority.size()) - 1)
    ++bannerPriorityIndex;
  else
    bannerPriorityIndex = 0;
  bannerId = bannerPriority[bannerPriorityIndex];
  return bannerId;
}

void AdEngine::ConfigureAds() {
  qv::AdColonySdk& sdk = qv::adColonySdk();
  // Each handler is held once: set-ups that reach AdColony before it reports back
  // would otherwise have every event handled once per call (a failed ad view then
  // moved the banner on by several networks at a time).
  sdk.onConfigured.bindOnce<&AdEngine::onAdColonyConfigured>(*this);
  sdk.onInterstitialAvailable.bindOnce<&AdEngine::onAdColonyInterstitialAvailable>(*this);
  sdk.onInterstitialRequestFailed.bindOnce<&AdEngine::onAdColonyRequestFailed>(*this);
  sdk.onAdViewLoaded.bindOnce<&AdEngine::onAdColonyAdViewLoaded>(*this);
  sdk.onAdViewFailedToLoad.bindOnce<&AdEngine::onAdColonyAdViewFailed>(*this);
  sdk.onAdViewReportUnreadable.bindOnce<&AdEngine::onAdColonyAdViewUnreadable>(*this);
  sdk.onClosed.bindOnce<&AdEngine::onAdColonyIgnored>(*this);
  sdk.onExpiring.bindOnce<&AdEngine::onAdColonyIgnored>(*this);

  qv::AdColonyAppOptions options;
  options.gdprRequired = true;
  options.gdprConsentString = "1";
  options.userId = "foo";
  options.adOrientation = qv::AdColonyOrientation::All;
  options.options = {{"test_key", "Happy Fun Time!"}};
  qv::AdColonyUserMetadata meta;
  meta.age = 35;
  meta.gender = "Male";
  meta.interests = {"gaming", "hiking"};
  meta.latitude = 47.6469425;
  meta.longitude = -122.2004281;
  meta.zipCode = "98033";
  meta.householdIncome = 75000;
  meta.maritalStatus = "Single";
  meta.educationLevel = "Bachelors";
  meta.metadata = {{"test_key_02", "Happy Meta Time?"}};
  options.userMetadata = meta;
  sdk.configure(Constants::AppID, options,
                {Constants::InterstitialZoneID, Constants::AdViewZoneID, Constants::CurrencyZoneID});
}

void AdEngine::onAdColonyConfigured(const std::vector<qv::AdColonyZone>* zones) {
  if (!zones || zones->empty() || is_ADC_Configured) return;
  is_ADC_Configured = true;
  if (is_banner) UnHideAds();
}

void AdEngine::onAdColonyInterstitialAvailable(qv::AdColonyInterstitialPtr ad) {
  if (!ad) return;
  if (ad->zoneId == Constants::CurrencyZoneID) {
    Ad = ad;
    showVideoAfterResponse(true);
  } else if (ad->zoneId == Constants::InterstitialZoneID) {
    Ad_interstitial = ad;
    showAfterResponse(true);
  }
}

void AdEngine::armAdColonyLatch(const std::string& zoneId) {
  AdcolReqFail = false;
  adcolRequestFrame_ = qv::engine().frame();
  adcolRequestZone_ = zoneId;
}

void AdEngine::onAdColonyRequestFailed(const std::string& zoneId) {
  if (AdcolReqFail) return;
  // The fallback of a list such as [4, 4] asks AdColony again from inside this
  // handler, which clears the latch; a failure reported twice then brings its
  // repeat in the same frame, and charging it to the new request would apologise
  // and then show that request's ad anyway.
  if (zoneId == adcolRequestZone_ && qv::engine().frame() == adcolRequestFrame_) return;
  // Latched before acting, so that the new request's own failure still counts.
  AdcolReqFail = true;
  if (zoneId == Constants::CurrencyZoneID)
    showVideoAfterResponse(false);
  else if (zoneId == Constants::InterstitialZoneID)
    showAfterResponse(false);
}

void AdEngine::onAdColonyAdViewLoaded(qv::AdColonyAdViewPtr view) {
  if (view) arrayList.push_back(std::move(view));
}

void AdEngine::onAdColonyAdViewFailed(qv::AdColonyAdViewPtr) { Banner_load_failed(); }

// The AdColony layer itself reports this one, to whichever engine is live.
void AdEngine::onAdColonyAdViewUnreadable() { _instance.call(&AdEngine::Banner_load_failed); }

void AdEngine::onAdColonyIgnored(qv::AdColonyInterstitialPtr) {}
