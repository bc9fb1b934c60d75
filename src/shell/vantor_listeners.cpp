/*
 * Turns SDK callbacks into ad engine calls and analytics events. A request hands the listener
 * itself to the SDK as a weak pointer. Callbacks carry a placement identifier, which is mapped to
 * a Kind, and None drops the callback. Load results go to the engine, a completed rewarded view
 * can raise the reward flag, and the remaining show callbacks are only recorded.
 */
#include "shell/vantor_listeners.h"

#include "ads/ad_engine.h"
#include "ads/sdk/ad_services.h"
#include "core/vantor_analytics.h"

namespace VantorAds {
namespace {

using Kind = VantorPlacementListener::Kind;

// Callers must filter out None first, because every kind other than Interstitial takes the video
// path.
void loadResult(Kind kind, bool loaded) {
  AdEngine* engine = AdEngine::_instance.get();
  if (!engine) return;
  kind == Kind::Interstitial ? engine->showAfterResponse(loaded) : engine->showVideoAfterResponse(loaded);
}

// A completed rewarded view grants the reward only for a request made for one.
void rewardStep() {
  // Clearing rewardedAd along with the grant makes one request worth one reward: a second
  // completion finds it false and changes nothing.
  AdEngine* engine = AdEngine::_instance.get();
  if (engine && engine->rewardedAd) {
    engine->rewardedAd = false;
    AdEngine::startappReward = true;
  }
}

}  // namespace

void recordVantorEvent(const std::string& placementId, const char* suffix) {
  if (Vantor_Analytics* a = Vantor_Analytics::instance.get()) a->Vantor_Ads_ANDROID(placementId + suffix);
}

// ---- shared callbacks

Kind VantorPlacementListener::completionKindOf(const std::string& id) const {
  // The order matters when both identifiers are equal: a completion then counts as rewarded even
  // on the interstitial listener, whose kindOf would answer Interstitial.
  if (id == rewardedId()) return Kind::Rewarded;
  if (id == interstitialId()) return Kind::Interstitial;
  return Kind::None;
}

void VantorPlacementListener::showEvent(const std::string& id, const char* suffix) const {
  if (kindOf(id) != Kind::None) recordVantorEvent(id, suffix);
}

void VantorPlacementListener::OnVantorAdsAdLoaded(const std::string& id) {
  const Kind kind = kindOf(id);
  if (kind == Kind::None) return;
  recordVantorEvent(id, " :OnVantorAdsAdLoaded ");
  loadResult(kind, true);
}

void VantorPlacementListener::OnVantorAdsFailedToLoad(const std::string& id, qv::VantorAdsLoadError,
                                                      const std::string&) {
  const Kind kind = kindOf(id);
  if (kind == Kind::None) return;
  recordVantorEvent(id, " :OnVantorAdsFailedToLoad ");
  loadResult(kind, false);
}

void VantorPlacementListener::OnVantorAdsShowFailure(const std::string& id, qv::VantorAdsShowError,
                                                     const std::string&) {
  showEvent(id, " :OnVantorAdsShowFailure ");
}

void VantorPlacementListener::OnVantorAdsShowStart(const std::string& id) { showEvent(id, " :OnVantorAdsShowStart "); }

void VantorPlacementListener::OnVantorAdsShowClick(const std::string& id) { showEvent(id, " :OnVantorAdsShowClick "); }

void VantorPlacementListener::OnVantorAdsShowComplete(const std::string& id, qv::VantorAdsShowCompletionState state) {
  const Kind kind = completionKindOf(id);
  // A view that did not end as Completed stops here, with neither a reward nor an event.
  if (kind == Kind::None || state != qv::VantorAdsShowCompletionState::Completed) return;
  if (kind == Kind::Rewarded) rewardStep();
  recordVantorEvent(id, " :OnVantorAdsShowComplete ");
}

// ---- interstitial listener: tests the interstitial identifier first

Kind IntersitialVantor::kindOf(const std::string& id) const {
  // If the identifiers are equal, this order sends the load result to showAfterResponse.
  if (id == _interstitialId) return Kind::Interstitial;
  if (id == _rewardedId) return Kind::Rewarded;
  return Kind::None;
}

void IntersitialVantor::LoadInterstitial() {
  recordVantorEvent(_interstitialId, " :Load ");
  // weak_from_this needs the object to be owned by a shared_ptr, as it is when awake creates it
  // with make_shared; otherwise the SDK would receive an empty pointer.
  qv::vantorAdsSdk().load(_interstitialId, weak_from_this());
}

void IntersitialVantor::ShowInterstitial() {
  recordVantorEvent(_interstitialId, " :Show ");
  qv::vantorAdsSdk().show(_interstitialId, weak_from_this());
}

// ---- rewarded listener: tests the rewarded identifier first

Kind RewardVantor::kindOf(const std::string& id) const {
  // If the identifiers are equal, this order sends the load result to showVideoAfterResponse
  // instead.
  if (id == _rewardedId) return Kind::Rewarded;
  if (id == _interstitialId) return Kind::Interstitial;
  return Kind::None;
}

void RewardVantor::LoadRewarded() {
  recordVantorEvent(_rewardedId, " :Load ");
  qv::vantorAdsSdk().load(_rewardedId, weak_from_this());
}

void RewardVantor::ShowRewarded() {
  recordVantorEvent(_rewardedId, " :Show ");
  qv::vantorAdsSdk().show(_rewardedId, weak_from_this());
}

}  // namespace VantorAds
