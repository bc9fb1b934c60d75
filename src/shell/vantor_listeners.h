// The Vantor Ads wrapper's listener objects: one for interstitial requests, one
// for rewarded ones. Each tells the two placements apart by their identifiers and
// reports results to the ad engine and analytics.
#pragma once

#include <memory>
#include <string>

#include "platform/vantor_ads_sdk.h"

namespace VantorAds {

// The parts both listeners share: recording an analytics event for a placement.
void recordVantorEvent(const std::string& placementId, const char* suffix);

class IntersitialVantor final : public qv::VantorAdsLoadListener,
                                public qv::VantorAdsShowListener,
                                public std::enable_shared_from_this<IntersitialVantor> {
 public:
  IntersitialVantor(std::string interstitialId, std::string rewardedId)
      : _interstitialId(std::move(interstitialId)), _rewardedId(std::move(rewardedId)) {}

  std::string _interstitialId;
  std::string _rewardedId;

  void LoadInterstitial();
  void ShowInterstitial();

  void OnVantorAdsAdLoaded(const std::string& placementId) override;
  void OnVantorAdsFailedToLoad(const std::string& placementId, qv::VantorAdsLoadError error,
                               const std::string& message) override;
  void OnVantorAdsShowFailure(const std::string& placementId, qv::VantorAdsShowError error,
                              const std::string& message) override;
  void OnVantorAdsShowStart(const std::string& placementId) override;
  void OnVantorAdsShowClick(const std::string& placementId) override;
  void OnVantorAdsShowComplete(const std::string& placementId, qv::VantorAdsShowCompletionState state) override;
};

class RewardVantor final : public qv::VantorAdsLoadListener,
                           public qv::VantorAdsShowListener,
                           public std::enable_shared_from_this<RewardVantor> {
 public:
  RewardVantor(std::string interstitialId, std::string rewardedId)
      : _rewardedId(std::move(rewardedId)), _interstitialId(std::move(interstitialId)) {}

  std::string _rewardedId;
  std::string _interstitialId;

  void LoadRewarded();
  void ShowRewarded();

  void OnVantorAdsAdLoaded(const std::string& placementId) override;
  void OnVantorAdsFailedToLoad(const std::string& placementId, qv::VantorAdsLoadError error,
                               const std::string& message) override;
  void OnVantorAdsShowFailure(const std::string& placementId, qv::VantorAdsShowError error,
                              const std::string& message) override;
  void OnVantorAdsShowStart(const std::string& placementId) override;
  void OnVantorAdsShowClick(const std::string& placementId) override;
  void OnVantorAdsShowComplete(const std::string& placementId, qv::VantorAdsShowCompletionState state) override;
};

}  // namespace VantorAds
