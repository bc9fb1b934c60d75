// In-run controls: 3D buttons hit by a ray from the UI camera, and the keys.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

class UIControl : public qv::Behaviour<UIControl> {
 public:
  static inline bool isBrakesOn = false;

  qv::Ref<qv::Camera> UICamera;
  qv::Ref<qv::GameObject> pauseMenu;
  qv::Ref<qv::GameObject> coinIngameCointainer;
  qv::Ref<qv::GameObject> distanceInGameContainer;
  qv::Ref<qv::GameObject> pauseButton;
  qv::Ref<qv::GameObject> NitrousUiParent;
  qv::Ref<qv::GameObject> TutParent;
  std::vector<qv::Ref<qv::Renderer>> buttonRenders;  // PlayAgain, mainmenu, fShare, resume, mainmenu
  std::vector<std::string> buttonTex;                // normal, pressed
  qv::Ref<qv::Renderer> pauseButtonRenderer;
  std::vector<std::string> pauseButtonTex;
  qv::Ref<qv::Renderer> brakeRenderer;
  std::vector<std::string> brakeButtonTex;
  qv::Ref<qv::Renderer> nitrousButtonRenderer;
  std::vector<std::string> nitrousButton;
  qv::RaycastHit hit;  // the last ray test's result

  void downState(float x, float y, float z);
  void upState(float x, float y, float z);
  void onGameEnd(qv::Object* sender, const void* args);

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  // Name of the object whose collider the ray from the UI camera hits, or empty.
  std::string rayHit(float x, float y);
  // Whether a pointer other than the one now releasing still holds `button`
  // pressed: a thumb on the brake keeps it while another finger lifts.
  [[nodiscard]] bool heldByAnother(std::string_view button) const;

  // The pointer whose press or release is being handled (kPrimary for the
  // primary pointer, else a finger's id), and which of the held buttons each
  // pointer now down pressed.
  static constexpr int kPrimary = -1;
  int pointer_ = kPrimary;
  std::vector<std::pair<int, std::string>> pressedBy_;
  static inline qv::ProcessReset reset_{[] { isBrakesOn = false; }};
};
