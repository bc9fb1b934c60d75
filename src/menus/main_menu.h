// The main-menu panel: 3D buttons seen by a UI camera, acted on at release.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

class MainMenu : public qv::Behaviour<MainMenu> {
 public:
  // The friend-link page, written up to and including "id=": the game's number follows.
  static constexpr const char* kFriendLink = "https://www.quorvane.example/links/friendlink.aspx?id=";
  static constexpr const char* kShareLead = " check it out 'Quorvane' -";

  qv::Ref<qv::Camera> uiCamera;
  // Faces at fixed places: 0 "Play", 1 "policy" and "Store", 2 "share", 3 "score", 4 "Quit".
  std::vector<qv::Ref<qv::Renderer>> menuButtonRenders;
  std::vector<std::string> buttonTexture;  // 0 normal, 1 pressed
  qv::Ref<qv::GameObject> storeObject;
  qv::Ref<qv::GameObject> LevelSelection;
  qv::Ref<qv::GameObject> ResetScrollBar;
  qv::Ref<qv::GameObject> AboutPage;
  std::string friendLinkAddress = kFriendLink;

  bool is_login = false;
  bool isDrag = false;

  void MouseDown(qv::Vec3 a);
  void MouseUp(qv::Vec3 a);
  // The text handed to the host for sharing.
  [[nodiscard]] std::string shareText() const;

  void start() override;
  void update() override;
  void onGUI() override;
  void remapRefs(const qv::CloneMap& m) override;
  [[nodiscard]] std::string_view typeName() const override { return "MainMenu"; }
};
