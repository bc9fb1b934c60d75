// One analytics component per process: it survives scene loads, so every
// later load is reported exactly once, and a copy that a reloaded scene brings
// along removes itself instead of reporting the same loads again.
#include "core/vantor_analytics.h"

#include "platform/core/engine.h"
#include "platform/services/analytics.h"

namespace {

qv::Analytics& service() {
  qv::Engine& e = qv::engine();
  if (auto* a = e.find<qv::Analytics>()) return *a;
  // A front end that installed nothing still gets its events recorded.
  return e.set<qv::Analytics>(std::make_unique<qv::RecordingAnalytics>());
}

float sinceLoad() { return qv::engine().time().timeSinceLevelLoad(); }

}  // namespace

void Vantor_Analytics::start() {
  qv::Engine& e = qv::engine();
  if (auto* live = instance.get(); live && live != this) {
    e.destroy(gameObject());
    return;
  }
  instance = this;
  e.dontDestroyOnLoad(gameObject());
  // Held weakly by the event: a removed component is dropped, never called.
  e.sceneLoaded.bind<&Vantor_Analytics::OnSceneLoaded>(*this);
  service().gameStart();
  service().setPerformanceReporting(true);
}

void Vantor_Analytics::OnSceneLoaded(const qv::SceneInfo& scene, qv::LoadSceneMode) { Scene_Change(scene.name); }

void Vantor_Analytics::Scene_Change(const std::string& scene_name) {
  service().customEvent("Scene Change", {{"Scene Name", scene_name}, {"time_elapsed", sinceLoad()}});
}

void Vantor_Analytics::Level_Start(int level, int mode) {
  service().customEvent("Level Start", {{"level", level}, {"mode", mode}, {"time_elapsed", sinceLoad()}});
}

void Vantor_Analytics::Level_Win(int level, int coin) {
  service().customEvent("Level Win", {{"level", level}, {"coin", coin}, {"time_elapsed", sinceLoad()}});
}

void Vantor_Analytics::Level_Failed(int level, int coin) {
  service().customEvent("Level Failed", {{"level", level}, {"coin", coin}, {"time_elapsed", sinceLoad()}});
}

void Vantor_Analytics::Vantor_Ads_ANDROID(const std::string& unitID) {
  service().customEvent("Vantor Ads Callback", {{"AdUnitID_ANDROID", unitID}});
}

void Vantor_Analytics::Vantor_Ads_IOS(const std::string& unitID) {
  service().customEvent("Vantor Ads Callback", {{"AdUnitID_IOS", unitID}});
}
