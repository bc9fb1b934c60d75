// The game's front to the analytics service: game start, scene changes, and
// the level and ad-callback events.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

class Vantor_Analytics : public qv::Behaviour<Vantor_Analytics> {
 public:
  static inline qv::Ref<Vantor_Analytics> instance;

  void Scene_Change(const std::string& scene_name);
  void Level_Start(int level, int mode);
  void Level_Win(int level, int coin);
  void Level_Failed(int level, int coin);
  void Vantor_Ads_ANDROID(const std::string& unitID);
  void Vantor_Ads_IOS(const std::string& unitID);
  void OnSceneLoaded(const qv::SceneInfo& scene, qv::LoadSceneMode mode);

  void start() override;
  [[nodiscard]] std::string_view typeName() const override { return "Vantor_Analytics"; }

 private:
  static inline qv::ProcessReset reset_{[] { instance.reset(); }};
};
