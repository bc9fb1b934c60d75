/*
 * Stands between the ad engine and the SDK. awake picks the identifiers, builds the listeners and
 * publishes a locator for the shared instance. Calls then arrive through EngineLink and go either
 * to the banner code here or to the two listener objects. ShowBanner depends on the initialised
 * flag, which turns true when the SDK reports completion, so an early request starts
 * initialisation instead of showing a banner.
 */
#include "shell/ads_manager.h"

#include "ads/ad_engine.h"
#include "ads/sdk/ad_services.h"

namespace VantorAds {

class AdsManager::InitListener final : public qv::VantorAdsInitializationListener {
 public:
  explicit InitListener(AdsManager& owner) : owner_(&owner) {}
  void OnInitializationComplete() override { owner_.call(&AdsManager::OnInitializationComplete); }
  void OnInitializationFailed(qv::VantorAdsInitializationError error, const std::string& message) override {
    if (AdsManager* m = owner_.get()) m->OnInitializationFailed(error, message);
  }

 private:
  qv::Ref<AdsManager> owner_;
};

// Keeps no state of its own: each forwarded call looks up the shared instance at that moment.
// isInitializeAds reads a static flag, so it needs no instance.
class AdsManager::EngineLink final : public AdsManagerInterface {
 public:
  void InitializeAds() override { with(&AdsManager::InitializeAds); }
  void ShowBanner(BannerPos pos) override {
    if (AdsManager* m = instance.get()) m->ShowBanner(pos);
  }
  void HideBanner() override { with(&AdsManager::HideBanner); }
  void LoadInterstitial() override { with(&AdsManager::LoadInterstitial); }
  void ShowInterstitial() override { with(&AdsManager::ShowInterstitial); }
  void LoadRewarded() override { with(&AdsManager::LoadRewarded); }
  void ShowRewarded() override { with(&AdsManager::ShowRewarded); }
  [[nodiscard]] bool isInitializeAds() const override { return AdsManager::isInitializeAds; }

 private:
  static void with(void (AdsManager::*op)()) { instance.call(op); }
};

void AdsManager::awake() {
  if (!instance) instance = this;
  // The identifiers must be chosen before the listeners are built, because the listeners keep
  // their own copies from construction on.
  _bannerId = kIsIos ? _iOsBannerUnitId : _androidBannerUnitId;
  _interstitialId = kIsIos ? _iOsInterUnitId : _androidInterUnitId;
  _rewardedId = kIsIos ? _iOsRewardUnitId : _androidRewardUnitId;
  intersitialVantor = std::make_shared<IntersitialVantor>(_interstitialId, _rewardedId);
  rewardVantor = std::make_shared<RewardVantor>(_interstitialId, _rewardedId);
  initListener_ = std::make_shared<InitListener>(*this);
  link_ = std::make_shared<EngineLink>();
  // Only the shared instance publishes a locator. The lambda holds the link weakly, so the global
  // locator does not prolong its life and yields null once the instance or the link is gone.
  if (instance.get() == this)
    AdsManagerLink::locate = [link = std::weak_ptr<EngineLink>(link_)]() -> AdsManagerInterface* {
      return instance ? link.lock().get() : nullptr;
    };
}

void AdsManager::onDestroy() {
  // The link dies with the shared instance; a later wrapper installs its own.
  if (instance.get() == this) AdsManagerLink::locate = nullptr;
}

void AdsManager::InitializeAds() {
  if (isInitializeAds) return;
  _gameId = kIsIos ? _iOsGameId : _androidGameId;
  qv::vantorAdsSdk().initialize(_gameId, _testMode, _enablePerPlacementMode, initListener_);
}

void AdsManager::OnInitializationComplete() { isInitializeAds = true; }

// The flag stays false after a failure, so the next InitializeAds or ShowBanner call tries again.
void AdsManager::OnInitializationFailed(qv::VantorAdsInitializationError, const std::string&) {}

// A request made before initialisation is complete is not remembered, position included, so the
// caller has to ask again. Afterwards a changed position forces a new load, while an unchanged one
// shows the loaded banner or loads one. As banner_pos starts at Bottom_Center, a first request for
// that position takes the unchanged path.
void AdsManager::ShowBanner(BannerPos pos) {
  if (!isInitializeAds) {
    InitializeAds();
    return;
  }
  qv::VantorBannerOptions options{[] {}, [] {}, [] {}};
  auto& sdk = qv::vantorAdsSdk();
  if (pos != banner_pos) {
    // Stored before LoadBanner runs, since that method takes the position from this field.
    banner_pos = pos;
    if (sdk.bannerIsLoaded()) sdk.bannerHide(true);
    LoadBanner();
  } else if (sdk.bannerIsLoaded()) {
    sdk.bannerShow(_bannerId, std::move(options));
  } else {
    LoadBanner();
  }
}

void AdsManager::LoadBanner() {
  qv::VantorBannerLoadOptions options;
  options.loadCallback = [] {};
  // Holds a Ref and checks it, because the error may arrive after the component is gone.
  options.errorCallback = [self = qv::Ref<AdsManager>(this)](const std::string& message) {
    if (AdsManager* m = self.get()) m->OnBannerError(message);
  };
  SetBannerPosition(banner_pos);
  qv::vantorAdsSdk().bannerLoad(_bannerId, std::move(options));
}

void AdsManager::SetBannerPosition(BannerPos pos) {
  switch (pos) {
    case BannerPos::Top_Center:
      _bannerPosition = qv::VantorBannerPosition::TopCenter;
      break;
    case BannerPos::Bottom_Center:
      _bannerPosition = qv::VantorBannerPosition::BottomCenter;
      break;
  }
  qv::vantorAdsSdk().bannerSetPosition(_bannerPosition);
}

void AdsManager::HideBanner() {
  auto& sdk = qv::vantorAdsSdk();
  if (sdk.bannerIsLoaded()) sdk.bannerHide(false);
}

void AdsManager::OnBannerError(const std::string&) { AdEngine::_instance.call(&AdEngine::Banner_load_failed); }

// awake must have run before these four calls, since it creates the listener objects they forward
// to.
void AdsManager::LoadInterstitial() { intersitialVantor->LoadInterstitial(); }
void AdsManager::ShowInterstitial() { intersitialVantor->ShowInterstitial(); }
void AdsManager::LoadRewarded() { rewardVantor->LoadRewarded(); }
void AdsManager::ShowRewarded() { rewardVantor->ShowRewarded(); }

}  // namespace VantorAds
