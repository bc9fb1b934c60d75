// Rewarded video: one request walks the rewarded list from its head until a
// network delivers; a video watched to the end raises startappReward once.
#include <exception>

#include "ads/ad_engine.h"
#include "ads/constants.h"
#include "ads/sdk/ad_services.h"
#include "ads/sdk/ad_settings.h"
#include "ads/vantor_ads_link.h"
#include "platform/core/log.h"

void AdEngine::videoAd() {
  // Whatever a handler or a network throws stays here: the offer's button must
  // keep working.
  try {
    if (!reachable()) {
      OnSorryPrompt.raise();
      return;
    }
    if (videoadPriority.empty()) return;
    rewardedAd = true;
    rewardAdId = videoadPriority.front();
    videoAdPriorityIndex = 0;
    OnLoadingAd.raise();
    CheckRequestVideoad();
  } catch (const std::exception& e) {
    qv::logWarning(std::string("ads: a rewarded request failed: ") + e.what());
  }
}

void AdEngine::CheckRequestVideoad() {
  switch (rewardAdId) {
    case 3:
      if (auto* m = VantorAds::AdsManagerLink::instance()) m->LoadRewarded();
      break;
    case 4:
      RequestvideoAd();
      break;
    case 6:
      LoadRewardedVideo();
      break;
    default:
      break;
  }
}

void AdEngine::CheckfulladRequestVideoad() { CheckRequestVideoad(); }

void AdEngine::showVideoAfterResponse(bool show) {
  if (show) {
    OnAdLoaded.raise();
    switch (rewardAdId) {
      case 3:
        if (auto* m = VantorAds::AdsManagerLink::instance()) m->ShowRewarded();
        break;
      case 6:
        ShowRewardedVideo();
        break;
      case 4:
        PlayAd();
        break;
      default:
        break;
    }
    return;
  }
  const int n = static_cast<int>(videoadPriority.size());
  if (videoAdPriorityIndex >= n) return;
  if (videoAdPriorityIndex < n - 1) {
    ++videoAdPriorityIndex;
    rewardAdId = videoadPriority[videoAdPriorityIndex];
    CheckRequestVideoad();
  } else {
    OnAdLoaded.raise();
    OnSorryPrompt.raise();
  }
}

void AdEngine::RequestvideoAd() {
  armAdColonyLatch(Constants::CurrencyZoneID);
  qv::AdColonySdk& sdk = qv::adColonySdk();
  const qv::AdColonyAdOptions options;
  sdk.requestInterstitialAd(Constants::CurrencyZoneID, &options);
  // Held once: only the first run of a repeated handler could ever grant, so
  // repeats would only pile up.
  sdk.onRewardGranted.bindOnce<&AdEngine::onAdColonyRewardGranted>(*this);
  sdk.onOpened.bindOnce<&AdEngine::onAdColonyAdOpened>(*this);
}

void AdEngine::onAdColonyRewardGranted(const std::string&, bool, const std::string&, int) {
  // The success value is not consulted: AdColony's own completion decides.
  AdEngine* e = _instance.get();
  if (e && e->rewardedAd) {
    startappReward = true;
    e->rewardedAd = false;
  }
}

void AdEngine::onAdColonyAdOpened(qv::AdColonyInterstitialPtr) {}

void AdEngine::LoadRewardedVideo() {
  std::shared_ptr<qv::FbRewardedVideoAd> ad =
      qv::facebookAdsSdk().createRewardedVideoAd(std::string(qv::kFacebookRewardedPlacement));
  rewardedVideoAd = ad;
  ad->registerOwner(gameObject());
  qv::Ref<AdEngine> self(this);
  std::weak_ptr<qv::FbRewardedVideoAd> weak = ad;
  ad->onLoaded = [self] {
    if (AdEngine* e = self.get()) {
      e->didClosevideo = false;
      e->showVideoAfterResponse(true);
    }
  };
  ad->onFailed = [self](const std::string&) { self.call(&AdEngine::showVideoAfterResponse, false); };
  ad->onClosed = [self, weak] {
    AdEngine* e = self.get();
    if (!e) return;
    e->didClosevideo = true;
    auto closed = weak.lock();
    if (!closed) return;
    closed->dispose();
    if (e->rewardedVideoAd == closed) e->rewardedVideoAd.reset();
  };
  ad->onActivityDestroyed = [self] {
    AdEngine* e = self.get();
    if (!e || !e->rewardedAd) return;
    if (e->didClosevideo) {
      e->rewardedAd = false;
      startappReward = true;
    } else {
      // Left without closing the video: the reward is forfeited.
      startappReward = false;
      e->rewardedAd = false;
    }
  };
  ad->onImpression = [] {};
  ad->onClick = [] {};
  ad->onRewardConfirmed = [] {};
  ad->onRewardRejected = [] {};
  ad->load();
}

void AdEngine::ShowRewardedVideo() {
  if (!rewardedVideoAd) return;
  try {
    rewardedVideoAd->show();
  } catch (const std::exception&) {
    // The SDK throws when nothing is loaded; the request simply ends.
  }
}

void AdEngine::PlayAd() {
  if (!Ad) return;
  qv::adColonySdk().showAd(Ad);
  Ad.reset();
}
