#include "shell/vantor_listeners.h"

#include "ads/ad_engine.h"
#include "core/vantor_analytics.h"
#include "platform/ad_services.h"

namespace VantorAds {
namespace {

// Which of the listener's two placements a callback is about.
enum class Kind { None, Interstitial, Rewarded };

Kind kindOf(const std::string& id, const std::string& first, Kind firstKind, const std::string& second,
            Kind secondKind) {
  if (id == first) return firstKind;
  if (id == second) return secondKind;
  return Kind::None;
}

void loadResult(Kind kind, bool loaded) {
  AdEngine* engine = AdEngine::_instance.get();
  if (!engine) return;
  kind == Kind::Interstitial ? engine->showAfterResponse(loaded) : engine->showVideoAfterResponse(loaded);
}

// A completed rewarded view grants the reward only for a request made for one.
void rewardStep() {
  AdEngine* engine = AdEngine::_instance.get();
  if (engine && engine->rewardedAd) {
    engine->rewardedAd = false;
    AdEngine::startappReward = true;
  }
}

// The callbacks of both listeners; only the order in which the two identifiers
// are tested differs between them.
void loaded(const std::string& id, Kind kind) {
  if (kind == Kind::None) return;
  recordVantorEvent(id, " :OnVantorAdsAdLoaded ");
  loadResult(kind, true);
}

void failedToLoad(const std::string& id, Kind kind) {
  if (kind == Kind::None) return;
  recordVantorEvent(id, " :OnVantorAdsFailedToLoad ");
  loadResult(kind, false);
}

void showEvent(const std::string& id, Kind kind, const char* suffix) {
  if (kind != Kind::None) recordVantorEvent(id, suffix);
}

void showComplete(const std::string& id, Kind kind, qv::VantorAdsShowCompletionState state) {
  if (kind == Kind::None || state != qv::VantorAdsShowCompletionState::Completed) return;
  if (kind == Kind::Rewarded) rewardStep();
  recordVantorEvent(id, " :OnVantorAdsShowComplete ");
}

}  // namespace

void recordVantorEvent(const std::string& placementId, const char* suffix) {
  if (Vantor_Analytics* a = Vantor_Analytics::instance.get()) a->Vantor_Ads_ANDROID(placementId + suffix);
}

// ---- interstitial listener: tests the interstitial identifier first

void IntersitialVantor::LoadInterstitial() {
  recordVantorEvent(_interstitialId, " :Load ");
  qv::vantorAdsSdk().load(_interstitialId, weak_from_this());
}

void IntersitialVantor::ShowInterstitial() {
  recordVantorEvent(_interstitialId, " :Show ");
  qv::vantorAdsSdk().show(_interstitialId, weak_from_this());
}

void IntersitialVantor::OnVantorAdsAdLoaded(const std::string& id) {
  loaded(id, kindOf(id, _interstitialId, Kind::Interstitial, _rewardedId, Kind::Rewarded));
}
void IntersitialVantor::OnVantorAdsFailedToLoad(const std::string& id, qv::VantorAdsLoadError, const std::string&) {
  failedToLoad(id, kindOf(id, _interstitialId, Kind::Interstitial, _rewardedId, Kind::Rewarded));
}
void IntersitialVantor::OnVantorAdsShowFailure(const std::string& id, qv::VantorAdsShowError, const std::string&) {
  showEvent(id, kindOf(id, _interstitialId, Kind::Interstitial, _rewardedId, Kind::Rewarded),
            " :OnVantorAdsShowFailure ");
}
void IntersitialVantor::OnVantorAdsShowStart(const std::string& id) {
  showEvent(id, kindOf(id, _interstitialId, Kind::Interstitial, _rewardedId, Kind::Rewarded),
            " :OnVantorAdsShowStart ");
}
void IntersitialVantor::OnVantorAdsShowClick(const std::string& id) {
  showEvent(id, kindOf(id, _interstitialId, Kind::Interstitial, _rewardedId, Kind::Rewarded),
            " :OnVantorAdsShowClick ");
}
void IntersitialVantor::OnVantorAdsShowComplete(const std::string& id, qv::VantorAdsShowCompletionState state) {
  showComplete(id, kindOf(id, _rewardedId, Kind::Rewarded, _interstitialId, Kind::Interstitial), state);
}

// ---- rewarded listener: tests the rewarded identifier first

void RewardVantor::LoadRewarded() {
  recordVantorEvent(_rewardedId, " :Load ");
  qv::vantorAdsSdk().load(_rewardedId, weak_from_this());
}

void RewardVantor::ShowRewarded() {
  recordVantorEvent(_rewardedId, " :Show ");
  qv::vantorAdsSdk().show(_rewardedId, weak_from_this());
}

void RewardVantor::OnVantorAdsAdLoaded(const std::string& id) {
  loaded(id, kindOf(id, _rewardedId, Kind::Rewarded, _interstitialId, Kind::Interstitial));
}
void RewardVantor::OnVantorAdsFailedToLoad(const std::string& id, qv::VantorAdsLoadError, const std::string&) {
  failedToLoad(id, kindOf(id, _rewardedId, Kind::Rewarded, _interstitialId, Kind::Interstitial));
}
void RewardVantor::OnVantorAdsShowFailure(const std::string& id, qv::VantorAdsShowError, const std::string&) {
  showEvent(id, kindOf(id, _rewardedId, Kind::Rewarded, _interstitialId, Kind::Interstitial),
            " :OnVantorAdsShowFailure ");
}
void RewardVantor::OnVantorAdsShowStart(const std::string& id) {
  showEvent(id, kindOf(id, _rewardedId, Kind::Rewarded, _interstitialId, Kind::Interstitial),
            " :OnVantorAdsShowStart ");
}
void RewardVantor::OnVantorAdsShowClick(const std::string& id) {
  showEvent(id, kindOf(id, _rewardedId, Kind::Rewarded, _interstitialId, Kind::Interstitial),
            " :OnVantorAdsShowClick ");
}
void RewardVantor::OnVantorAdsShowComplete(const std::string& id, qv::VantorAdsShowCompletionState state) {
  showComplete(id, kindOf(id, _rewardedId, Kind::Rewarded, _interstitialId, Kind::Interstitial), state);
}

}  // namespace VantorAds
