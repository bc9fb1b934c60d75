// The real "MainMenu" scene with two empty gameplay scenes, and a pointer that
// presses and releases on named buttons through the scene's UI camera.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/main_menu_scene.h"
#include "core/total_coins.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/services/desktop_host_activity.h"
#include "support/harness.h"

namespace qvtest {

class MenuSceneTest : public ::testing::Test {
 public:
  // Bottom left of the screen: no button there on any panel.
  static constexpr qv::Vec2 kEmpty{12, 12};

  MenuSceneTest() {
    h.addScene("MainMenu", buildMainMenuScene);
    h.addScene("highWayGameplay", [](qv::Engine& e) { e.createObject("Road"); });
    h.addScene("cityGameplay", [](qv::Engine& e) { e.createObject("Road"); });
    host = qv::DesktopHostActivity::install(qv::service<qv::JavaBridge>(), h.dataDir());
  }

  // Loads the menu and lets the slide-ins finish.
  void start(int coins = -1) {
    if (coins >= 0) h.settings().setInt("TotalCoins", coins);
    h.start("MainMenu");
    settle();
  }
  void settle() { h.seconds(1.2f); }

  qv::GameObject& object(const std::string& name) {
    qv::GameObject* o = h.engine().find(name);
    if (!o) throw std::runtime_error("no active object named " + name);
    return *o;
  }
  bool active(const std::string& name) { return h.engine().find(name) != nullptr; }
  std::string text(const std::string& name) { return object(name).getComponent<qv::TextMesh>()->text; }
  std::string look(const std::string& name) {
    return object(name).getComponent<qv::Renderer>()->material().mainTexture();
  }

  qv::Vec2 screenOf(const std::string& name) {
    auto* cam = object("UICamera").getComponent<qv::Camera>();
    qv::Vec3 p = cam->worldToScreenPoint(object(name).transform().position());
    return {p.x, p.y};
  }
  qv::Input& input() { return h.engine().get<qv::Input>(); }
  void downAt(qv::Vec2 p) {
    input().pointerDown(p.x, p.y);
    h.step();
  }
  void upAt(qv::Vec2 p) {
    input().pointerUp(p.x, p.y);
    h.step();
  }
  void down(const std::string& name) { downAt(screenOf(name)); }
  void up(const std::string& name) { upAt(screenOf(name)); }
  // Press and release on a button, then wait for the panel it opens.
  void click(const std::string& name) {
    down(name);
    up(name);
    settle();
  }
  void key(const std::string& k) {
    input().keyDown(k);
    h.step();
    input().keyUp(k);
    h.step();
  }
  int stored(const std::string& key, int def = -1) { return h.settings().getInt(key, def); }

  Harness h;
  std::shared_ptr<qv::DesktopHostActivity> host;
};

}  // namespace qvtest
