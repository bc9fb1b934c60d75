// Banners: show and hide on the current banner network, the Facebook and
// AdColony banner adapters, and moving on when a banner fails to load.
#include "ads/ad_engine.h"
#include "ads/constants.h"
#include "ads/sdk/ad_services.h"
#include "ads/sdk/ad_settings.h"
#include "ads/vantor_ads_link.h"

// Sets is_banner before asking the current network, because onAdColonyConfigured reads it: a
// request made before AdColony is configured is repeated once set-up completes. With an empty
// bannerPriority it returns without touching the flag.
void AdEngine::UnHideAds() {
  if (bannerPriority.empty()) return;
  is_banner = true;
  switch (bannerId) {
    case 3:
      if (auto* m = VantorAds::AdsManagerLink::instance()) m->ShowBanner(VantorAds::BannerPos::Bottom_Center);
      break;
    case 6:
      LoadBanner(qv::FbAdPosition::BOTTOM);
      break;
    case 4:
      // Before AdColony is configured, its completion asks again.
      if (is_ADC_Configured) RequestBannerAd(false);
      break;
    default:
      break;
  }
}

void AdEngine::UnHideAdsTop(bool Top) {
  if (bannerPriority.empty()) return;
  is_banner = true;
  switch (bannerId) {
    case 3:
      if (auto* m = VantorAds::AdsManagerLink::instance()) m->ShowBanner(VantorAds::BannerPos::Top_Center);
      break;
    case 6:
      LoadBanner(qv::FbAdPosition::TOP);
      break;
    case 4:
      if (is_ADC_Configured) RequestBannerAd(Top);
      break;
    default:
      break;
  }
}

void AdEngine::HideAds() {
  // Cleared first, so that an AdColony configuration finishing after the hide does not bring the
  // banner back.
  is_banner = false;
  if (!arrayList.empty()) Destroy_adview();
  if (adView) {
    adView->dispose();
    adView.reset();
  }
  if (auto* m = VantorAds::AdsManagerLink::instance(); m && m->isInitializeAds()) m->HideBanner();
}

// Steps to the next network and wraps at the end: with bannerPriority [3, 6] and index 1, the
// index returns to 0 and bannerId becomes 3. init_banner only sets that network up; it requests no
// banner itself.
void AdEngine::Banner_load_failed() {
  bannerId = change_bannerPriority();
  init_banner(bannerId);
}

void AdEngine::Destroy_adview() {
  qv::AdColonySdk& sdk = qv::adColonySdk();
  // Taken out first: the SDK may report back while the views are destroyed.
  std::vector<qv::AdColonyAdViewPtr> views;
  views.swap(arrayList);
  // A view reported as loaded during this loop lands in the emptied arrayList, so it neither
  // disturbs the iteration nor is destroyed here.
  for (auto& v : views) sdk.destroyAdView(v);
}

// A loaded view reaches arrayList through onAdColonyAdViewLoaded, where HideAds finds it; a failed
// one leads to Banner_load_failed.
void AdEngine::RequestBannerAd(bool top) {
  const qv::AdColonyAdOptions options;
  qv::adColonySdk().requestAdView(Constants::AdViewZoneID, qv::AdColonyAdSize::Banner,
                                  top ? qv::AdColonyAdPosition::Top : qv::AdColonyAdPosition::Bottom, &options);
}

void AdEngine::LoadBanner(qv::FbAdPosition position) {
  if (adView) {
    adView->dispose();
    adView.reset();
  }
  std::shared_ptr<qv::FbBannerView> view =
      qv::facebookAdsSdk().createBannerView(std::string(qv::kFacebookBannerPlacement), qv::FbAdSize::Banner50);
  view->registerOwner(gameObject());
  adView = view;
  currentAdViewPosition = position;
  // The view stores its handlers, so a shared pointer captured in onLoaded would make the view own
  // itself and never be freed.
  std::weak_ptr<qv::FbBannerView> weak = view;
  qv::Ref<AdEngine> self(this);
  view->onLoaded = [weak, position] {
    if (auto v = weak.lock()) v->show(position);
  };
  view->onFailed = [self](const std::string&) {
    if (AdEngine* e = self.get()) {
      e->adView.reset();
      e->Banner_load_failed();
    }
  };
  view->onImpression = [] {};
  view->onClick = [] {};
  // Loading comes last, so that every handler is in place before the view can report.
  view->load();
}

void AdEngine::SetAdViewPosition(qv::FbAdPosition position) {
  switch (position) {
    case qv::FbAdPosition::CUSTOM:
      if (adView) adView->show(100.0);
      break;
    case qv::FbAdPosition::TOP:
    case qv::FbAdPosition::BOTTOM:
      if (adView) adView->show(position);
      break;
    default:
      return;
  }
  currentAdViewPosition = position;
}

// Cycles CUSTOM, TOP, BOTTOM and back to CUSTOM. LoadBanner resets the starting point: after a
// load at BOTTOM, the first call here moves to CUSTOM.
void AdEngine::ChangePosition() {
  switch (currentAdViewPosition) {
    case qv::FbAdPosition::CUSTOM:
      SetAdViewPosition(qv::FbAdPosition::TOP);
      break;
    case qv::FbAdPosition::TOP:
      SetAdViewPosition(qv::FbAdPosition::BOTTOM);
      break;
    case qv::FbAdPosition::BOTTOM:
      SetAdViewPosition(qv::FbAdPosition::CUSTOM);
      break;
  }
}
