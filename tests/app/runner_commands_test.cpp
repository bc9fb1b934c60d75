// Every device command of a scenario script, through a real run of the runner
// on a small scene, as the game's components see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/sdk/ad_services.h"
#include "app/scenario_runner.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/services/device.h"
#include "platform/widgets/gui.h"
#include "platform/widgets/widgets.h"
#include "support/runner_fixture.h"

namespace {

// Writes what a game component would read each frame, one line per change.
struct Probe : qv::Behaviour<Probe> {
  static inline std::vector<std::string> log;  // not reset with the process: the test reads it after the run
  qv::Vec3 lastAccel{0, 0, -1};
  bool lastReachable = true;

  static void declareOps(qv::OpBuilder<Probe>& b) { b.add("Pressed", &Probe::pressed); }
  void pressed() { add("clicked"); }
  void add(std::string s) { log.push_back(std::to_string(qv::engine().frame()) + " " + s); }
  static std::string at(qv::Vec3 p) {
    std::ostringstream s;
    s << p.x << "," << p.y;
    return s.str();
  }

  void start() override {
    auto& screen = qv::engine().get<qv::Screen>();
    add("screen " + std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
  }
  void update() override {
    auto& in = qv::engine().get<qv::Input>();
    if (in.getMouseButtonDown(0)) add("down " + at(in.mousePosition()));
    if (in.getMouseButtonUp(0)) add("up " + at(in.mousePosition()));
    for (const char* k : {"Up", "Space", "Escape"}) {
      if (in.getKeyDown(k)) add(std::string("key-down ") + k);
      if (in.getKeyUp(k)) add(std::string("key-up ") + k);
    }
    const qv::Vec3 a = in.acceleration();
    if (a.x != lastAccel.x || a.y != lastAccel.y || a.z != lastAccel.z) {
      std::ostringstream s;
      s << "tilt " << a.x << " " << a.y << " " << a.z;
      add(s.str());
      lastAccel = a;
    }
    const bool reachable = qv::device().networkReachable();
    if (reachable != lastReachable) add(reachable ? "network on" : "network off");
    lastReachable = reachable;
  }
  void onGUI() override {
    const auto& e = qv::Gui::currentEvent();
    if (e.type == qv::GuiEventType::MouseDown) add("gui-down " + at({e.mousePosition.x, e.mousePosition.y, 0}));
    if (e.type == qv::GuiEventType::MouseUp) add("gui-up " + at({e.mousePosition.x, e.mousePosition.y, 0}));
  }
};

qv::Camera& camera(qv::Engine& e, const char* name, qv::Vec3 at, float depth) {
  auto& o = e.createObject(name);
  o.transform().setPosition(at);
  auto& c = o.addComponent<qv::Camera>();
  c.depth = depth;
  return c;
}

// A target at the origin seen by three cameras: a perspective one at depth 0,
// an orthographic one at depth 1 two units to the right, and a depth-2 camera
// that draws only layer 5, where the overlay lives (orthographic too, so the
// pixels are round numbers).
void buildScene(qv::Engine& e) {
  auto& probe = e.createObject("probe").addComponent<Probe>();
  camera(e, "perspective", {0, 0, -10}, 0);
  auto& ortho = camera(e, "ortho", {2, 0, -10}, 1);
  ortho.orthographic = true;
  ortho.orthographicSize = 5;  // 48 pixels a unit on a 480-pixel screen
  auto& overlayCam = camera(e, "overlayCam", {0, 0, -10}, 2);
  overlayCam.cullingMask = 1u << 5;
  overlayCam.orthographic = true;
  e.createObject("Target").addComponent<qv::BoxCollider>();
  auto& overlay = e.createObject("Overlay");
  overlay.setLayer(5);
  overlay.transform().setPosition({0, 1, 0});
  overlay.addComponent<qv::BoxCollider>();
  e.createObject("NoCollider");
  auto& behind = e.createObject("Behind");
  behind.transform().setPosition({0, 0, -50});
  behind.addComponent<qv::BoxCollider>();
  auto& ok = e.createObject("OkButton");
  auto& button = ok.addComponent<qv::Button>();
  button.rect = {10, 10, 100, 40};
  button.bind(probe, "Pressed");
  auto& off = e.createObject("OffButton");
  off.addComponent<qv::Button>().rect = {10, 60, 100, 40};
  off.getComponent<qv::Button>()->interactable = false;
}

class RunnerCommands : public qvtest::RunnerFixture {
 protected:
  void SetUp() override {
    Probe::log.clear();
    options.dt = 0.1;
    hooks.content = [](qv::Engine& e) { e.scenes().add("Probe", buildScene); };
  }
  std::string file() const { return options.script->string(); }
};

TEST_F(RunnerCommands, InputCommandsReachTheGameAtTheFrameAfterTheirTime) {
  const int status =
      run("0.1 tap Target\n"    // through the highest-depth camera that draws it: the ortho one
          "0.3 down Overlay\n"  // only the depth-2 camera draws layer 5
          "0.4 up Overlay\n"
          "0.5 down-at 12 34\n"
          "0.6 up-at 56 78\n"
          "0.6 key Up\n"
          "0.8 key-down Space\n"
          "1.0 key-up Space\n"
          "1.1 back\n"
          "1.3 tilt 0.5 0.25 -0.75\n"
          "1.4 tilt -0.7\n"        // X alone: Y and Z keep their values
          "1.5 gui-click 40 30\n"  // origin top left, as the GUI sees it
          "1.6 ui-click OkButton\n"
          "1.7 network off\n"
          "1.8 network on\n"
          "1.9 down-at 50 450\n"  // a press reaches the widgets too, at (50, 30) from the top
          "2.0 up-at 50 450\n");
  ASSERT_EQ(status, qv::kExitOk) << err.str();
  // A press reaches the input, the widgets and the immediate GUI, as a finger
  // does; the GUI sees it from the top left.
  const std::vector<std::string> want = {
      "1 screen 800x480",
      "2 down 304,240",
      "2 gui-down 304,240",
      "3 up 304,240",
      "3 gui-up 304,240",
      "4 down 400,288",
      "4 gui-down 400,192",
      "5 up 400,288",
      "5 gui-up 400,192",
      "6 down 12,34",
      "6 gui-down 12,446",
      "7 up 56,78",
      "7 key-down Up",
      "7 gui-up 56,402",
      "8 key-up Up",
      "9 key-down Space",
      "11 key-up Space",
      "12 key-down Escape",
      "13 key-up Escape",
      "14 tilt 0.5 0.25 -0.75",
      "15 tilt -0.7 0.25 -0.75",
      "16 gui-down 40,30",
      "16 gui-up 40,30",
      "16 clicked",
      "18 network off",
      "19 network on",
      "20 down 50,450",
      "20 gui-down 50,30",
      "21 clicked",
      "21 up 50,450",
      "21 gui-up 50,30",
  };
  EXPECT_EQ(Probe::log, want);
}

TEST_F(RunnerCommands, ScreenSizeReachesCamerasAndTheGame) {
  options.screenWidth = 1600;
  options.screenHeight = 960;
  ASSERT_EQ(run("0.1 tap Target\n"), qv::kExitOk) << err.str();
  ASSERT_GE(Probe::log.size(), 2u);
  EXPECT_EQ(Probe::log[0], "1 screen 1600x960");
  EXPECT_EQ(Probe::log[1], "2 down 608,480");  // 96 pixels a unit now
}

TEST_F(RunnerCommands, CommandsThatCannotBeCarriedOutFailTheRunAndSayWhy) {
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"0 tap Nobody", ":1: tap: no active object named 'Nobody'"},
      {"0 down NoCollider", ":1: down: 'NoCollider' has no enabled collider to press"},
      {"0 up Behind", ":1: up: the collider of 'Behind' is not in view of any camera that draws it"},
      {"0 ui-click Nobody", ":1: ui-click: no active object named 'Nobody'"},
      {"0 ui-click OffButton", ":1: ui-click: 'OffButton' has no visible, interactable widget button"},
      {"0 ads vantor rewarded finished", ":1: ads: "},
      {"0 ads nobody rewarded complete", ":1: ads: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Probe::log.clear();
    EXPECT_EQ(run(std::string(c.line) + "\n0.2 down-at 1 1\n"), qv::kExitCommandFailed);
    EXPECT_NE(err.str().find(file() + c.why), std::string::npos) << err.str();
    // The rest of the script still runs.
    EXPECT_NE(std::find(Probe::log.begin(), Probe::log.end(), "3 down 1,1"), Probe::log.end());
  }
}

}  // namespace
