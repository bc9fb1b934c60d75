// The human-like driver on a small road built from the game's run components:
// what it reacts to and when, the limits of its tilt, and a new run after a crash.
#include "app/human_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/scenario_runner.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "run/car_camera.h"
#include "run/game_play_controller.h"
#include "run/player_car_control.h"
#include "run/traffic_car.h"
#include "run/ui_control.h"
#include "support/runner_fixture.h"

namespace {

// 4 units wide, 100 units a second forward, 7 sideways at the driver's largest
// tilt, road -12..12; standing traffic 3 wide at `wallZ`, one vehicle at each x.
struct Road {
  std::vector<float> trafficX;
  float wallZ = 250;
  float cameraYaw = 0;  // 180: the camera looks back down the road
  static inline int loads = 0;
};

void buildRoad(qv::Engine& e, const Road& r) {
  ++Road::loads;
  auto& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 10, -26});
  cam.transform().setLocalEulerAngles({10, r.cameraYaw, 0});
  cam.addComponent<qv::Camera>();
  auto& chase = cam.addComponent<carCamera>();
  chase.thisTransform = &cam.transform();
  chase.offset = {0, 10, -26};

  auto& uiObj = e.createObject("UICamera");
  uiObj.transform().setPosition({0, 1000, 0});
  auto& ui = uiObj.addComponent<qv::Camera>();
  ui.orthographic = true;
  ui.depth = 10;
  ui.cullingMask = 1u << 5;
  auto& endMenu = e.createObject("endMenu");
  auto& again = e.createObject("PlayAgain");
  again.setLayer(5);
  again.transform().setParent(&endMenu.transform());
  again.transform().setPosition({0, 1000, 10});
  again.addComponent<qv::BoxCollider>().setSize({2, 1, 0.2f});
  endMenu.setActive(false);
  e.createObject("controls").addComponent<UIControl>().UICamera = &ui;

  auto& car = e.createTemplate("car");
  car.setTag("Player");
  car.addComponent<qv::Rigidbody>();
  car.addComponent<qv::BoxCollider>().setSize({4, 2, 8});
  auto& drive = car.addComponent<playerCarControl>();
  drive.carSpeed = 20;
  drive.turnSpeed = 5;
  drive.tilt = 0;
  drive.limits = {-12, 12};
  auto& run = e.createObject("controller").addComponent<GamePlayController>();
  run.playerCars = {&car};
  run.gameEndMenu = &endMenu;

  for (float x : r.trafficX) {
    auto& t = e.createObject("traffic");
    t.setTag("trafficCar");
    t.transform().setPosition({x, 0, r.wallZ});
    t.addComponent<qv::BoxCollider>().setSize({3, 3, 8});  // a wall 4 apart does not touch itself
    t.addComponent<qv::Renderer>(qv::Mesh::box({3, 3, 8}));
    t.addComponent<trafficCar>().speed = 0;
  }
}

// The tilt the device reports after the driver's turn, frame by frame.
struct Tilts {
  std::vector<float> x;
  std::vector<bool> ended;
};

class Watched final : public qv::Autopilot {
 public:
  Watched(std::uint64_t seed, Tilts& out) : driver_(qv::makeHumanDriver(seed)), out_(out) {}
  void beforeFrame(qv::Engine& e, qv::ScriptTarget& input) override {
    driver_->beforeFrame(e, input);
    out_.x.push_back(e.get<qv::Input>().acceleration().x);
    out_.ended.push_back(GamePlayController::isGameEnded);
  }

 private:
  std::unique_ptr<qv::Autopilot> driver_;
  Tilts& out_;
};

class HumanDriverRun : public qvtest::RunnerFixture {
 protected:
  void SetUp() override {
    Road::loads = 0;
    options.autopilot = true;
    options.humanDriver = true;
    hooks.content = [this](qv::Engine& e) { e.scenes().add("road", [this](qv::Engine& en) { buildRoad(en, road); }); };
  }
  // Seconds of driving with that seed; the tilts and crashes it gave.
  Tilts drive(std::uint64_t seed, double seconds) {
    Tilts t;
    options.seed = seed;
    options.seconds = seconds;
    hooks.autopilot = [&t, seed](qv::Engine&) { return std::make_unique<Watched>(seed, t); };
    EXPECT_EQ(run(), qv::kExitOk) << err.str();
    return t;
  }
  static double firstSteerAt(const Tilts& t) {
    for (std::size_t i = 0; i < t.x.size(); ++i)
      if (std::fabs(t.x[i]) > 0.1f) return static_cast<double>(i) / 60.0;
    return -1;
  }
  static bool crashed(const Tilts& t) {
    for (bool e : t.ended)
      if (e) return true;
    return false;
  }

  Road road;
};

TEST_F(HumanDriverRun, SteersAReactionTimeAfterAVehicleComesIntoViewAndNotBefore) {
  road.trafficX = {0};
  std::vector<double> reactions;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    const Tilts t = drive(seed, 4);
    const double at = firstSteerAt(t);
    // In view from the first frame; the hand needs a frame or two to pass 0.1 g.
    EXPECT_GE(at, 0.25);
    EXPECT_LE(at, 0.45 + 3.0 / 60);
    EXPECT_FALSE(crashed(t));
    reactions.push_back(at);
  }
  EXPECT_NE(*std::min_element(reactions.begin(), reactions.end()),
            *std::max_element(reactions.begin(), reactions.end()))
      << "every vehicle gets a reaction time of its own";
}

TEST_F(HumanDriverRun, SeesOnlyWhatTheMainCameraShows) {
  road.trafficX = {0};
  road.cameraYaw = 180;  // the same vehicle ahead, but not in the picture
  const Tilts t = drive(1, 4);
  EXPECT_LT(firstSteerAt(t), 0) << "it steered at something it could not see";
  EXPECT_TRUE(crashed(t));
}

TEST_F(HumanDriverRun, TiltsNoFurtherAndNoFasterThanAHand) {
  // A wall with one gap at the road's edge: the longest swerve there is.
  road.trafficX = {-12, -8, -4, 0, 4};
  road.wallZ = 320;
  const Tilts t = drive(3, 4);
  EXPECT_FALSE(crashed(t));
  float largest = 0;
  for (std::size_t i = 0; i < t.x.size(); ++i) {
    SCOPED_TRACE(i);
    largest = std::max(largest, std::fabs(t.x[i]));
    EXPECT_LE(std::fabs(t.x[i]), qv::HumanLimits{}.maxTilt);
    // The hand's rate, plus a little tremor on top.
    if (i > 0) {
      EXPECT_LE(std::fabs(t.x[i] - t.x[i - 1]), qv::HumanLimits{}.tiltRate / 60 + 0.05f);
    }
  }
  EXPECT_GT(largest, 0.6f) << "it never leaned in";
}

TEST_F(HumanDriverRun, TheSameSeedDrivesTheSameWay) {
  road.trafficX = {-4, 4};
  const Tilts a = drive(5, 3), b = drive(5, 3), c = drive(6, 3);
  EXPECT_EQ(a.x, b.x);
  EXPECT_NE(a.x, c.x);
}

TEST_F(HumanDriverRun, TapsPlayAgainAfterACrash) {
  road.trafficX = {-12, -8, -4, 0, 4, 8, 12};  // no way past
  road.wallZ = 150;
  options.humanDriver = true;
  options.seconds = 8;
  ASSERT_EQ(run(), qv::kExitOk) << err.str();
  EXPECT_GE(Road::loads, 3);  // the first run and at least two more
  EXPECT_EQ(err.str(), "");
}

}  // namespace
