// The Vantor Ads wrapper's listener objects: one for interstitial requests, one
// for rewarded ones. Each tells the two placements apart by their identifiers and
// reports results to the ad engine and analytics.
#pragma once

#include <memory>
#include <string>

#include "ads/sdk/vantor_ads_sdk.h"

namespace VantorAds {

// Records one analytics event: the placement identifier followed by the suffix.
void recordVantorEvent(const std::string& placementId, const char* suffix);

// The callbacks both listeners share. A listener says which placement a callback
// is about; only the order in which the two identifiers are tested differs.
class VantorPlacementListener : public qv::VantorAdsLoadListener,
                                public qv::VantorAdsShowListener,
                                public std::enable_shared_from_this<VantorPlacementListener> {
 public:
  enum class Kind { None, Interstitial, Rewarded };

  void OnVantorAdsAdLoaded(const std::string& placementId) override;
  void OnVantorAdsFailedToLoad(const std::string& placementId, qv::VantorAdsLoadError error,
                               const std::string& message) override;
  void OnVantorAdsShowFailure(const std::string& placementId, qv::VantorAdsShowError error,
                              const std::string& message) override;
  void OnVantorAdsShowStart(const std::string& placementId) override;
  void OnVantorAdsShowClick(const std::string& placementId) override;
  void OnVantorAdsShowComplete(const std::string& placementId, qv::VantorAdsShowCompletionState state) override;

 protected:
  // For loads and show events; show completions test the rewarded identifier first.
  [[nodiscard]] virtual Kind kindOf(const std::string& placementId) const = 0;
  [[nodiscard]] Kind completionKindOf(const std::string& placementId) const;
  [[nodiscard]] virtual const std::string& interstitialId() const = 0;
  [[nodiscard]] virtual const std::string& rewardedId() const = 0;
  void showEvent(const std::string& placementId, const char* suffix) const;
};

class IntersitialVantor final : public VantorPlacementListener {
 public:
  IntersitialVantor(std::string interstitialId, std::string rewardedId)
      : _interstitialId(std::move(interstitialId)), _rewardedId(std::move(rewardedId)) {}

  std::string _interstitialId;
  std::string _rewardedId;

  void LoadInterstitial();
  void ShowInterstitial();

 protected:
  [[nodiscard]] Kind kindOf(const std::string& placementId) const override;
  [[nodiscard]] const std::string& interstitialId() const override { return _interstitialId; }
  [[nodiscard]] const std::string& rewardedId() const override { return _rewardedId; }
};

class RewardVantor final : public VantorPlacementListener {
 public:
  RewardVantor(std::string interstitialId, std::string rewardedId)
      : _rewardedId(std::move(rewardedId)), _interstitialId(std::move(interstitialId)) {}

  std::string _rewardedId;
  std::string _interstitialId;

  void LoadRewarded();
  void ShowRewarded();

 protected:
  [[nodiscard]] Kind kindOf(const std::string& placementId) const override;
  [[nodiscard]] const std::string& interstitialId() const override { return _interstitialId; }
  [[nodiscard]] const std::string& rewardedId() const override { return _rewardedId; }
};

}  // namespace VantorAds
