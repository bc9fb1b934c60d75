// The level choice: highway or city, chosen at release; the loading panel
// then loads the scene named in levelName.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

class levelSelection : public qv::Behaviour<levelSelection> {
 public:
  static constexpr const char* kHighway = "highWayGameplay";
  static constexpr const char* kCity = "cityGameplay";
  // Kept across scene loads for the rest of the process.
  static inline std::string levelName;

  qv::Ref<qv::Camera> uiCamera;
  qv::Ref<qv::GameObject> carSelection;
  qv::Ref<qv::GameObject> LadingSpin;

  void MouseDown(qv::Vec3 a);
  void MouseUp(qv::Vec3 a);

  void update() override;
  void remapRefs(const qv::CloneMap& m) override;
  [[nodiscard]] std::string_view typeName() const override { return "levelSelection"; }

 private:
  static void punch(qv::GameObject& hit);
  static inline qv::ProcessReset reset_{[] { levelName.clear(); }};
};
