// The Vantor Ads wrapper: the only code that talks to the Vantor Ads SDK. It
// initialises the SDK once, loads and shows the banner, the interstitial and the
// rewarded placement, and turns the SDK's callbacks into the ad engine's results.
#pragma once

#include <memory>
#include <string>

#include "ads/sdk/vantor_ads_sdk.h"
#include "ads/vantor_ads_link.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "shell/vantor_listeners.h"

namespace VantorAds {

class AdsManager : public qv::Behaviour<AdsManager> {
 public:
  static inline bool isInitializeAds = false;
  static inline qv::Ref<AdsManager> instance;

  // Settings of the build; the game identifiers have no built-in value.
  std::string _androidGameId;
  std::string _iOsGameId;
  bool _testMode = true;
  bool _enablePerPlacementMode = true;
  std::string _gameId;
  std::string _androidBannerUnitId = "Banner_Android";
  std::string _iOsBannerUnitId = "Banner_iOS";
  std::string _androidInterUnitId = "Interstitial_Android";
  std::string _iOsInterUnitId = "Interstitial_iOS";
  std::string _androidRewardUnitId = "Rewarded_Android";
  std::string _iOsRewardUnitId = "Rewarded_iOS";
  qv::VantorBannerPosition _bannerPosition = qv::VantorBannerPosition::BottomCenter;
  BannerPos banner_pos = BannerPos::Bottom_Center;
  std::string _rewardedId;
  std::string _interstitialId;
  std::string _bannerId;
  std::shared_ptr<IntersitialVantor> intersitialVantor;
  std::shared_ptr<RewardVantor> rewardVantor;

  // This build runs on Android or the desktop, never on iOS.
  static constexpr bool kIsIos = false;

  void awake() override;
  void onDestroy() override;
  [[nodiscard]] std::string_view typeName() const override { return "AdsManager"; }

  // ---- what the ad engine asks for
  void InitializeAds();
  void ShowBanner(BannerPos pos);
  void HideBanner();
  void LoadInterstitial();
  void ShowInterstitial();
  void LoadRewarded();
  void ShowRewarded();

  void LoadBanner();
  void SetBannerPosition(BannerPos pos);
  void OnBannerError(const std::string& message);

  // ---- the SDK's initialisation listener
  void OnInitializationComplete();
  void OnInitializationFailed(qv::VantorAdsInitializationError error, const std::string& message);

 private:
  // The SDK holds listeners weakly; this one forwards to the component while it lives.
  class InitListener;
  std::shared_ptr<InitListener> initListener_;
  // How the ad engine reaches the shared instance.
  class EngineLink;
  std::shared_ptr<EngineLink> link_;

  static inline qv::ProcessReset reset_{[] {
    isInitializeAds = false;
    instance.reset();
  }};
};

}  // namespace VantorAds
