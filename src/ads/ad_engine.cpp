// The ad engine's life and its configuration from the ad server.
#include "ads/ad_engine.h"

#include <exception>

#include "ads/ad_server_reply.h"
#include "ads/sdk/ad_services.h"
#include "ads/sdk/ad_settings.h"
#include "core/shared_state.h"
#include "platform/core/engine.h"
#include "platform/core/inspect.h"
#include "platform/core/java_bridge.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/services/device.h"
#include "platform/services/player_services.h"

namespace {

// The engine's Java player class, whose static "currentActivity" is the activity.
constexpr const char* kPlayerClass = "qv.engine.Player";

// Registered during static initialisation, before any engine object is needed, since the value
// read is a static member. The lambda reads it when it is called, not when it is registered.
const bool kStateShown = [] {
  qv::Inspect::state("startappReward", [] { return AdEngine::startappReward; });
  return true;
}();

// Java steps 1 to 5; each failure throws and ends the caller's block.
qv::JavaObjectPtr currentActivity() {
  return qv::javaObject(qv::service<qv::JavaBridge>().findClass(kPlayerClass)->getStatic("currentActivity"));
}

}  // namespace

AdEngine::AdEngine() : appid(qv::kAdServerAppId), url(qv::adServerEndpoint(qv::kStartupProbePath)) {
  (void)kStateShown;
  // One override list replaces the arrays of all three formats; without an override they are left
  // alone.
  if (const auto& allowed = qv::allowedAdNetworksOverride()) {
    BannersdkArray = *allowed;
    FullsdkArray = *allowed;
    RewardedsdkArray = *allowed;
  }
}

// The cast on UnHideAds names the form without arguments explicitly.
void AdEngine::declareOps(qv::OpBuilder<AdEngine>& b) {
  b.add("fullAd", &AdEngine::fullAd)
      .add("HideAds", &AdEngine::HideAds)
      .add("UnHideAds", static_cast<void (AdEngine::*)()>(&AdEngine::UnHideAds))
      .add("videoAd", &AdEngine::videoAd)
      .add("Banner_load_failed", &AdEngine::Banner_load_failed)
      .add("ChangePosition", &AdEngine::ChangePosition)
      .add("PlayAd", &AdEngine::PlayAd)
      .add("Fullad_adc", &AdEngine::Fullad_adc)
      .add("Configure_play_service", &AdEngine::Configure_play_service)
      .add("getAndroidId", &AdEngine::getAndroidId);
}

// The profile has to be filled here, because the requests sent from start() put its fields into
// their forms. The probe routine is independent of the rest, and nothing waits for it.
void AdEngine::awake() {
  startRoutine(TestUrl());
  _instance = this;
  Configure_play_service();
  getAndroidId();
}

// The three requests are under way together and may finish in any order; each routine fills its
// own format's list and depends on neither of the others.
void AdEngine::start() {
  qv::engine().get<qv::Screen>().setSleepTimeout(qv::Screen::kNeverSleep);
  FetchBannerDetail();
  FetchIntertetialDetail();
  FetchVideoAddDetail();
}

// While the engine runs, the reward-video offer is worth showing.
void AdEngine::update() { SharedState::is_reward_btn = true; }

// Each ad is disposed before its pointer is dropped, and the reset keeps a second call from
// disposing it again. A null pointer means there is nothing to release.
void AdEngine::onDestroy() {
  if (interstitialAd) {
    interstitialAd->dispose();
    interstitialAd.reset();
  }
  if (rewardedVideoAd) {
    rewardedVideoAd->dispose();
    rewardedVideoAd.reset();
  }
}

qv::Routine AdEngine::TestUrl() {
  qv::HttpRequest request = qv::httpClient().get(url);
  // A frame-by-frame loop rather than waitUntil(lambda): GCC 12 destroys the
  // captures of a lambda temporary inside a co_await twice.
  while (!request.done()) co_await qv::nextFrame();
  // The probe's reply is not used; the handle goes with the routine.
}

void AdEngine::Configure_play_service() {
  try {
    qv::Ref<AdEngine> self(this);
    // The answer may come after this object is gone, so the callback goes through a Ref and checks
    // it. Only a success is stored here; a refusal leaves is_login as it was, unlike in Login().
    qv::playerServices().authenticate([self](bool success) {
      if (AdEngine* e = self.get(); e && success) e->is_login = true;
    });
  } catch (const std::exception& e) {
    qv::logWarning(std::string("ads: sign-in could not be asked for: ") + e.what());
  }
}

// The result is is_login as it stands when authenticate() returns. An answer that arrives later
// still updates the field, but not the value already returned; after an exception the earlier
// value is returned.
bool AdEngine::Login() {
  try {
    qv::Ref<AdEngine> self(this);
    qv::playerServices().authenticate([self](bool success) {
      if (AdEngine* e = self.get()) e->is_login = success;
    });
  } catch (const std::exception& e) {
    qv::logWarning(std::string("ads: sign-in could not be asked for: ") + e.what());
  }
  return is_login;
}

// The steps run in order and the first throw skips the rest. If getPackageInfo fails, for example,
// packageName is already set, but versionName and all the device fields keep their earlier values.
void AdEngine::getAndroidId() {
  try {
    qv::JavaObjectPtr activity = currentActivity();
    qv::JavaObjectPtr packageManager = qv::javaObject(activity->call("getPackageManager", {}));
    packageName = qv::javaString(activity->call("getPackageName", {}));
    qv::JavaObjectPtr info = qv::javaObject(packageManager->call("getPackageInfo", {packageName, 0}));
    versionName = qv::javaString(info->getField("versionName"));
    qv::Device& d = qv::device();
    language = d.systemLanguage();
    osVersion = d.operatingSystem();
    model = d.deviceModel();
    deviceId = d.deviceUniqueIdentifier();
    appname = d.productName();
  } catch (const std::exception&) {
    // The profile stays as far as it got; the requests go out with the rest empty.
  }
}

// Asks Java afresh and leaves the stored profile untouched. On failure the string returned is the
// exception's message, so a caller cannot take every result for a version.
std::string AdEngine::GetVersionName() {
  try {
    qv::JavaObjectPtr activity = currentActivity();
    qv::JavaObjectPtr packageManager = qv::javaObject(activity->call("getPackageManager", {}));
    const std::string name = qv::javaString(activity->call("getPackageName", {}));
    qv::JavaObjectPtr info = qv::javaObject(packageManager->call("getPackageInfo", {name, 0}));
    return qv::javaString(info->getField("versionName"));
  } catch (const std::exception& e) {
    return e.what();
  }
}

namespace {

// The three formats send the same seven fields and differ only in the path. The profile is read at
// the time of the call, so later changes to it do not reach a request already made.
qv::HttpRequest postConfiguration(const AdEngine& e, std::string_view path) {
  const qv::FormFields form{{"id", e.deviceId},      {"AppId", e.appid}, {"appver", e.versionName},
                            {"osver", e.osVersion},  {"model", e.model}, {"appname", e.appname},
                            {"language", e.language}};
  return qv::httpClient().postForm(qv::adServerEndpoint(path), form);
}

// A failed request hides any parse error, since there was no reply to parse. When both are fine
// nothing is logged.
void logReplyProblem(const char* format, const qv::HttpRequest& r, const std::string& parseError) {
  if (!r.ok())
    qv::logInfo(std::string("ads: ") + format + " configuration failed: " + r.error());
  else if (!parseError.empty())
    qv::logInfo(std::string("ads: ") + format + " configuration: " + parseError);
}

}  // namespace

// The request is made before the routine starts and is passed by value, so the coroutine holds its
// own handle across frames.
void AdEngine::FetchBannerDetail() {
  startRoutine(WaitForRequestBanner(postConfiguration(*this, qv::kBannerConfigPath)));
}

void AdEngine::FetchIntertetialDetail() {
  startRoutine(WaitForRequestIntertetial(postConfiguration(*this, qv::kInterstitialConfigPath)));
}

void AdEngine::FetchVideoAddDetail() {
  startRoutine(WaitForRequestVideo(postConfiguration(*this, qv::kRewardedConfigPath)));
}

qv::Routine AdEngine::WaitForRequestBanner(qv::HttpRequest request) {
  while (!request.done()) co_await qv::nextFrame();
  std::string problem;
  if (request.ok()) {
    PriorityReply reply = parsePriorityReply(request.text());
    // Appended, so entries already in the list keep their place ahead of the new ones, and another
    // fetch adds to the list instead of replacing it. Networks that come with an error are kept
    // too.
    bannerPriority.insert(bannerPriority.end(), reply.networks.begin(), reply.networks.end());
    problem = reply.error;
  }
  logReplyProblem("banner", request, problem);
  // Runs after a failed request as well, so setup goes ahead with whatever the list holds by then.
  initializebannerSdk();
}

qv::Routine AdEngine::WaitForRequestIntertetial(qv::HttpRequest request) {
  while (!request.done()) co_await qv::nextFrame();
  std::string problem;
  if (request.ok()) {
    InterstitialReply reply = parseInterstitialReply(request.text());
    // Without a type the reply changes nothing: fulladType and the priority list both keep what
    // they had, and only the error is passed on to the log.
    if (reply.type) {
      fulladType = *reply.type;
      fulladPriority.insert(fulladPriority.end(), reply.networks.begin(), reply.networks.end());
    }
    problem = reply.error;
  }
  logReplyProblem("interstitial", request, problem);
  initializefulladSdk();
}

// Follows the same steps as the banner routine, with the rewarded list and its own setup call at
// the end.
qv::Routine AdEngine::WaitForRequestVideo(qv::HttpRequest request) {
  while (!request.done()) co_await qv::nextFrame();
  std::string problem;
  if (request.ok()) {
    PriorityReply reply = parsePriorityReply(request.text());
    videoadPriority.insert(videoadPriority.end(), reply.networks.begin(), reply.networks.end());
    problem = reply.error;
  }
  logReplyProblem("rewarded", request, problem);
  initializevideoadSdk();
}

// An exception while asking the device counts as no network, so callers get a plain yes or no and
// need no handler of their own.
bool AdEngine::reachable() {
  try {
    return qv::device().networkReachable();
  } catch (const std::exception&) {
    return false;
  }
}
