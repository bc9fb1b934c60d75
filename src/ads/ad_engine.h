// The ad mediation engine: asks the ad server which networks to use for banners,
// interstitials and rewarded videos and in which order, keeps the networks this
// build allows, drives them, and falls back along each list when one fails.
// Results leave as five events and the reward flag startappReward.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/sdk/adcolony_sdk.h"
#include "ads/sdk/facebook_ads_sdk.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/services/http_client.h"

class AdEngine : public qv::Behaviour<AdEngine> {
 public:
  // Delegate types of the five events (no arguments, nothing returned).
  using LoadingAd = std::function<void()>;
  using AdComplete = std::function<void()>;
  using InterLoadingAd = std::function<void()>;
  using InterAdComplete = std::function<void()>;

  static inline qv::Ref<AdEngine> _instance;
  static inline qv::Event<> OnLoadingAd;
  static inline qv::Event<> OnAdLoaded;
  static inline qv::Event<> OnSorryPrompt;
  static inline qv::Event<> OnInterLoadingAd;
  static inline qv::Event<> OnInterAdLoaded;
  static inline bool is_ADC_Configured = false;
  static inline bool startappReward = false;

  // ---- configuration from the ad server
  int fulladType = 1;
  std::vector<int> bannerPriority;
  std::vector<int> fulladPriority;
  std::vector<int> videoadPriority;
  std::string packageName;
  std::string versionName;
  std::string language;
  std::string osVersion;
  std::string model;
  std::string deviceId;
  std::string appname;
  std::string appid;
  bool is_login = false;
  std::string url;

  // ---- networks and priorities
  bool adCol = false;
  bool facebook = false;
  bool vantorad = false;
  int bannerId = 3;
  int fullAdId = 3;
  int rewardAdId = 3;
  int bannerPriorityIndex = 0;
  int fullAdPriorityIndex = 0;
  int videoAdPriorityIndex = 0;
  // Fixed in the build: this one allows Vantor Ads only.
  std::vector<int> BannersdkArray{3};
  std::vector<int> FullsdkArray{3};
  std::vector<int> RewardedsdkArray{3};
  bool AdcolReqFail = false;

  // ---- banners
  std::shared_ptr<qv::FbBannerView> adView;
  qv::FbAdPosition currentAdViewPosition = qv::FbAdPosition::CUSTOM;
  std::vector<qv::AdColonyAdViewPtr> arrayList;
  bool is_banner = false;

  // ---- interstitials
  std::shared_ptr<qv::FbInterstitialAd> interstitialAd;
  qv::AdColonyInterstitialPtr Ad_interstitial;

  // ---- rewarded video
  std::shared_ptr<qv::FbRewardedVideoAd> rewardedVideoAd;
  bool didClosevideo = false;
  bool rewardedAd = false;
  qv::AdColonyInterstitialPtr Ad;

  AdEngine();

  static void declareOps(qv::OpBuilder<AdEngine>& b);

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // ---- configuration (ad_engine.cpp)
  qv::Routine TestUrl();
  void Configure_play_service();
  bool Login();
  void getAndroidId();
  static std::string GetVersionName();
  void FetchBannerDetail();
  void FetchIntertetialDetail();
  void FetchVideoAddDetail();
  qv::Routine WaitForRequestBanner(qv::HttpRequest request);
  qv::Routine WaitForRequestIntertetial(qv::HttpRequest request);
  qv::Routine WaitForRequestVideo(qv::HttpRequest request);

  // ---- set-up (ad_engine_setup.cpp)
  void removeExtraBanId();
  void removeExtraFullId();
  void removeExtraVideoId();
  void initializebannerSdk();
  void initializefulladSdk();
  void initializevideoadSdk();
  void init_banner(int id);
  int change_bannerPriority();
  void ConfigureAds();

  // ---- banners (ad_engine_banner.cpp)
  void UnHideAds();
  // The top-of-screen request of UnHideAds, named apart so
  // that &AdEngine::UnHideAds stays one function for Ref::call.
  void UnHideAdsTop(bool Top);
  void HideAds();
  void Banner_load_failed();
  void LoadBanner(qv::FbAdPosition position);
  void RequestBannerAd(bool top);
  void Destroy_adview();
  void SetAdViewPosition(qv::FbAdPosition position);
  void ChangePosition();

  // ---- interstitials (ad_engine_interstitial.cpp)
  void fullAd();
  void showAfterResponse(bool show);
  void fullAd_Inter();
  void showIntertetialAd();
  void CheckRequestFullad();
  void intertetialvideoAd();
  void RequestFullad();
  void LoadFbInterstitial();
  void ShowFbInterstitial();
  void Fullad_adc();

  // ---- rewarded video (ad_engine_rewarded.cpp)
  void videoAd();
  void showVideoAfterResponse(bool show);
  void CheckRequestVideoad();
  void CheckfulladRequestVideoad();
  void RequestvideoAd();
  void LoadRewardedVideo();
  void ShowRewardedVideo();
  void PlayAd();

 private:
  // AdColony's events, as ConfigureAds subscribes them.
  void onAdColonyConfigured(const std::vector<qv::AdColonyZone>* zones);
  void onAdColonyInterstitialAvailable(qv::AdColonyInterstitialPtr ad);
  void onAdColonyRequestFailed(const std::string& zoneId);
  void onAdColonyAdViewLoaded(qv::AdColonyAdViewPtr view);
  void onAdColonyAdViewFailed(qv::AdColonyAdViewPtr view);
  void onAdColonyAdViewUnreadable();
  void onAdColonyIgnored(qv::AdColonyInterstitialPtr ad);
  void onAdColonyRewardGranted(const std::string& zoneId, bool success, const std::string& name, int amount);
  void onAdColonyAdOpened(qv::AdColonyInterstitialPtr ad);
  static bool reachable();
  // Ends a list's entries not in its allow-list.
  static void keepAllowed(std::vector<int>& list, const std::vector<int>& allowed);
  void initializeFormat(std::vector<int>& list, void (AdEngine::*filter)(), int index, int& current);
  // Clears the failure latch for a new AdColony request of this zone.
  void armAdColonyLatch(const std::string& zoneId);

  // The frame and zone of the last AdColony request: a failure report for that
  // zone in that frame cannot be its answer (answers come in a later frame).
  long long adcolRequestFrame_ = -1;
  std::string adcolRequestZone_;

  static inline qv::ProcessReset reset_{[] {
    _instance.reset();
    OnLoadingAd.clear();
    OnAdLoaded.clear();
    OnSorryPrompt.clear();
    OnInterLoadingAd.clear();
    OnInterAdLoaded.clear();
    is_ADC_Configured = false;
    startappReward = false;
  }};
};
