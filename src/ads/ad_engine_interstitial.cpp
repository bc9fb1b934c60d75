// Interstitials: one request walks the interstitial list from its head until a
// network delivers, or serves a rewarded placement without reward (type 2).
#include "ads/ad_engine.h"
#include "ads/constants.h"
#include "ads/sdk/ad_services.h"
#include "ads/sdk/ad_settings.h"
#include "ads/vantor_ads_link.h"

// Without a connection it ends silently, with no event and no request. The loading event goes out
// before the request, so handlers see it ahead of OnInterAdLoaded even if a network answers within
// the call.
void AdEngine::fullAd() {
  if (!reachable()) return;
  OnInterLoadingAd.raise();
  fullAd_Inter();
}

void AdEngine::fullAd_Inter() {
  switch (fulladType) {
    case 2:
      if (fulladPriority.empty()) return;
      rewardedAd = false;
      intertetialvideoAd();
      break;
    case 1:
      if (fulladPriority.empty()) return;
      showIntertetialAd();
      break;
    default:
      break;
  }
}

void AdEngine::showIntertetialAd() {
  // Both reward paths test this flag, so clearing it keeps an interstitial from setting
  // startappReward.
  rewardedAd = false;
  // front() needs a non-empty list, which fullAd_Inter checks before calling. The index is reset
  // with it, since showAfterResponse steps on from that index.
  fullAdId = fulladPriority.front();
  fullAdPriorityIndex = 0;
  CheckRequestFullad();
}

void AdEngine::CheckRequestFullad() {
  switch (fullAdId) {
    case 3:
      if (auto* m = VantorAds::AdsManagerLink::instance()) m->LoadInterstitial();
      break;
    case 4:
      RequestFullad();
      break;
    case 6:
      LoadFbInterstitial();
      break;
    default:
      break;
  }
}

// Both outcomes of a request end here, and fullAdId must still name the network that answered.
// With fulladPriority [3, 6], a failure at index 0 moves to index 1 and requests network 6; a
// second failure finds 1 < 1 false and ends the walk.
void AdEngine::showAfterResponse(bool show) {
  if (show) {
    OnInterAdLoaded.raise();
    switch (fullAdId) {
      case 3:
        if (auto* m = VantorAds::AdsManagerLink::instance()) m->ShowInterstitial();
        break;
      case 6:
        ShowFbInterstitial();
        break;
      case 4:
        Fullad_adc();
        break;
      default:
        break;
    }
    return;
  }
  // The cast keeps the arithmetic signed: an empty list gives 0 < -1, which is false, where an
  // unsigned size would wrap to a huge bound.
  if (fullAdPriorityIndex < static_cast<int>(fulladPriority.size()) - 1) {
    ++fullAdPriorityIndex;
    fullAdId = fulladPriority[fullAdPriorityIndex];
    if (fullAdId == 5) return;
    CheckRequestFullad();
  } else {
    // Raised here with no ad to show, so handlers cannot take this event as proof that one will
    // appear.
    OnInterAdLoaded.raise();
  }
}

void AdEngine::intertetialvideoAd() {
  if (!reachable()) return;
  if (videoadPriority.size() < 2) return;
  rewardedAd = false;
  rewardAdId = videoadPriority.front();
  videoAdPriorityIndex = 0;
  OnLoadingAd.raise();
  CheckfulladRequestVideoad();
}

void AdEngine::RequestFullad() {
  // Must precede the request: a latch still set from an earlier failure would make
  // onAdColonyRequestFailed ignore this one, and the list would stop advancing.
  armAdColonyLatch(Constants::InterstitialZoneID);
  qv::adColonySdk().requestInterstitialAd(Constants::InterstitialZoneID, nullptr);
}

void AdEngine::LoadFbInterstitial() {
  std::shared_ptr<qv::FbInterstitialAd> ad =
      qv::facebookAdsSdk().createInterstitialAd(std::string(qv::kFacebookInterstitialPlacement));
  ad->registerOwner(gameObject());
  interstitialAd = ad;
  qv::Ref<AdEngine> self(this);
  std::weak_ptr<qv::FbInterstitialAd> weak = ad;
  ad->onLoaded = [self] { self.call(&AdEngine::showAfterResponse, true); };
  ad->onFailed = [self](const std::string&) { self.call(&AdEngine::showAfterResponse, false); };
  ad->onClosed = [self, weak] {
    AdEngine* e = self.get();
    auto closed = weak.lock();
    if (!e || !closed) return;
    closed->dispose();
    // A newer interstitial may have taken the field meanwhile; that one stays.
    if (e->interstitialAd == closed) e->interstitialAd.reset();
  };
  ad->onImpression = [] {};
  ad->onClick = [] {};
  ad->onActivityDestroyed = [] {};
  ad->load();
}

void AdEngine::ShowFbInterstitial() {
  if (interstitialAd) interstitialAd->show();
}

void AdEngine::Fullad_adc() {
  if (!Ad_interstitial) return;
  qv::adColonySdk().showAd(Ad_interstitial);
  // Dropped once handed over, so a second call shows nothing until onAdColonyInterstitialAvailable
  // stores another ad.
  Ad_interstitial.reset();
}
