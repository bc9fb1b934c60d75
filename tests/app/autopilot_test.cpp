// The autopilot: its lane choice on its own, and whole runs of a small road
// scene built from the game's run components.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/game_autopilot.h"
#include "app/scenario_runner.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "run/car_camera.h"
#include "run/coin_control.h"
#include "run/destroyer.h"
#include "run/game_play_controller.h"
#include "run/nitrous_indicator.h"
#include "run/player_car_control.h"
#include "run/traffic_car.h"
#include "run/ui_control.h"
#include "support/runner_fixture.h"

namespace {

using qv::Obstacle;
using qv::Vehicle;

// 2 units wide, 4 long, 100 units a second forward, 10 sideways, road -12..12.
Vehicle car(float x = 0) {
  Vehicle v;
  v.x = x;
  v.halfWidth = 1;
  v.zMin = -2;
  v.zMax = 2;
  v.vz = 100;
  v.lateral = 10;
  v.lo = -12;
  v.hi = 12;
  return v;
}

Obstacle box(float x, float z, float vz = 0) { return {x - 1.5f, x + 1.5f, z - 2.5f, z + 2.5f, vz}; }
Obstacle coin(float x, float z) { return {x - 0.5f, x + 0.5f, z - 0.5f, z + 0.5f, 0}; }

TEST(AutopilotPlan, ChoosesTheNearestClearLaneOrTheLatestContact) {
  struct Case {
    const char* what;
    float x;
    std::vector<Obstacle> traffic;
    float targetLo, targetHi;
    bool contact;
    std::vector<Obstacle> pickups = {};
  };
  std::vector<Obstacle> wall;
  for (float x = -12; x <= 8; x += 4) wall.push_back(box(x, 250));
  std::vector<Obstacle> fullWall = wall;
  fullWall.push_back(box(12, 250));
  const Case cases[] = {
      {"an empty road: stay", 3, {}, 3, 3, false},
      {"a car in the lane: move just past its nearer side", 0.5f, {box(0, 150)}, 3.1f, 4.1f, false},
      {"a car in the lane beyond the horizon: stay", 0, {box(0, 400)}, 0, 0, false},
      {"a car pulling away: stay", 0, {box(0, 20, 120)}, 0, 0, false},
      {"oncoming traffic closes twice as fast", -0.5f, {box(0, 500, -100)}, -4.1f, -3.1f, false},
      {"a car alongside, not ahead: stay", 3.5f, {box(0, 0, 100)}, 3.5f, 3.5f, false},
      {"the one gap in a wall", 0, wall, 11.1f, 12, false},
      {"a wall across the road: the latest contact", 0, fullWall, -12, 12, true},
      {"coins within reach: fetch them", 0, {}, 4.4f, 6.6f, false, {coin(5.5f, 100), coin(5.5f, 120)}},
      {"coins out of reach in the look-ahead: stay", 0, {}, 0, 0, false, {coin(5.5f, 20)}},
      {"coins beside a car in the lane: still clear of it",
       0.5f,
       {box(0, 150)},
       3.1f,
       12,
       false,
       {coin(0, 140), coin(0, 160)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const qv::Plan p = qv::planLane(car(c.x), c.traffic, 3.0f, c.pickups);
    EXPECT_GE(p.targetX, c.targetLo);
    EXPECT_LE(p.targetX, c.targetHi);
    EXPECT_EQ(p.contactIn.has_value(), c.contact);
  }
}

TEST(AutopilotPlan, ContactTimeFollowsTheSidewaysPath) {
  // Straight on: the front reaches the rear of a standing car 150 - 2.5 - 2 units on.
  auto t = qv::contactTime(car(), 0, box(0, 150), 3);
  ASSERT_TRUE(t);
  EXPECT_NEAR(*t, 1.455f, 1e-3f);
  // Steering across the path of a car: level with it from 0.25 s, when the
  // vehicle is still 0.4 units short of its band; inside 0.04 s later.
  t = qv::contactTime(car(-6), 6, box(0, 29.5f), 3);
  ASSERT_TRUE(t);
  EXPECT_NEAR(*t, 0.29f, 1e-3f);
  EXPECT_FALSE(qv::contactTime(car(), 10, box(0, 150), 3));  // long gone sideways by then
}

// ------------------------------------------------------------ whole runs

struct Fill : qv::Behaviour<Fill> {
  float amount = 100;
  void start() override { NitrousIndicator::NitrousCount = amount; }
};

struct RoadFixture {
  std::vector<float> wallX;  // standing traffic across the road at wallZ
  float wallZ = 250;
  float nitrous = 0;
  bool spawnTraffic = false;  // the run controller's own traffic schedule
  static inline int loads = 0;
};

void buildRoad(qv::Engine& e, const RoadFixture& f) {
  ++RoadFixture::loads;
  auto& mainCam = e.createObject("Main Camera");
  mainCam.setTag("MainCamera");
  mainCam.transform().setPosition({0, 10, -30});
  mainCam.addComponent<qv::Camera>();
  // It follows the vehicle, so that traffic and coins left behind go out of
  // view and remove themselves, as on the real road.
  mainCam.addComponent<carCamera>().thisTransform = &mainCam.transform();

  auto& uiCamObj = e.createObject("UICamera");
  uiCamObj.transform().setPosition({0, 1000, 0});
  auto& uiCam = uiCamObj.addComponent<qv::Camera>();
  uiCam.orthographic = true;
  uiCam.depth = 10;
  uiCam.cullingMask = 1u << 5;
  auto& endMenu = e.createObject("endMenu");
  auto& again = e.createObject("PlayAgain");
  again.setLayer(5);
  again.transform().setParent(&endMenu.transform());
  again.transform().setPosition({0, 1000, 10});
  again.addComponent<qv::BoxCollider>().setSize({2, 1, 0.2f});
  endMenu.setActive(false);

  e.createObject("gauge").addComponent<NitrousIndicator>();
  e.createObject("fill").addComponent<Fill>().amount = f.nitrous;
  e.createObject("controls").addComponent<UIControl>().UICamera = &uiCam;

  auto& tmpl = e.createTemplate("car");
  tmpl.setTag("Player");
  tmpl.addComponent<qv::Rigidbody>();
  tmpl.addComponent<qv::BoxCollider>().setSize({2, 1, 4});
  auto& drive = tmpl.addComponent<playerCarControl>();
  drive.carSpeed = 20;
  drive.turnSpeed = 5;
  drive.tilt = 0;
  drive.limits = {-12, 12};

  auto& run = e.createObject("controller").addComponent<GamePlayController>();
  run.playerCars = {&tmpl};
  run.gameEndMenu = &endMenu;
  if (f.spawnTraffic) {
    // Every used entry: a slower car our way, every third one oncoming.
    run.trafficCars.resize(31);
    for (int k = 1; k <= 10; ++k) {
      auto& t = e.createTemplate("trafficCar" + std::to_string(k));
      t.setTag("trafficCar");
      t.addComponent<qv::BoxCollider>().setSize({3, 2, 5});
      t.addComponent<qv::Renderer>(qv::Mesh::box({3, 2, 5}));
      auto& tc = t.addComponent<trafficCar>();
      tc.speed = 20.0f + 4.0f * static_cast<float>(k);
      if (k % 3 == 0) t.transform().setRotation(qv::Quat::euler(0, 180, 0));
      run.trafficCars[static_cast<std::size_t>(3 * k)] = &t;
    }
    // A line of five coins, as the coin schedule places them.
    auto& line = e.createTemplate("coinLine");
    for (int i = 0; i < 5; ++i) {
      auto& c = e.createTemplate("coin");
      c.setTag("coin");
      c.transform().setParent(&line.transform());
      c.transform().setLocalPosition({0, 0, 10.0f * static_cast<float>(i)});
      auto& trigger = c.addComponent<qv::BoxCollider>();
      trigger.setIsTrigger(true);
      trigger.setSize({1.5f, 8, 0.3f});  // coins float at y = 3, the vehicle rides at 0
      c.addComponent<coinControl>();
      c.addComponent<qv::Renderer>(qv::Mesh::box({1.5f, 1.5f, 0.3f}));
      c.addComponent<Destroyer>();
    }
    run.coinsParent = {&line};
  }

  for (float x : f.wallX) {
    auto& t = e.createObject("traffic");
    t.setTag("trafficCar");
    t.transform().setPosition({x, 0, f.wallZ});
    t.addComponent<qv::BoxCollider>().setSize({3, 2, 5});
    t.addComponent<trafficCar>().speed = 0;
  }
}

class AutopilotRun : public qvtest::RunnerFixture {
 protected:
  void SetUp() override {
    RoadFixture::loads = 0;
    options.autopilot = true;
    hooks.content = [this](qv::Engine& e) { e.scenes().add("road", [this](qv::Engine& en) { buildRoad(en, road); }); };
  }
  // The dumps of a run with dumps at the given times.
  std::vector<nlohmann::json> run(const std::string& text) {
    status = RunnerFixture::run(text);
    return dumps();
  }

  RoadFixture road;
  int status = -1;
};

TEST_F(AutopilotRun, SteersThroughTheGapThatTheTrafficLeaves) {
  road.wallX = {-12, -8, -4, 0, 4, 8};
  options.autopilot = false;  // the same road straight on ends in the wall
  auto d = run("4 dump\n");
  ASSERT_EQ(status, qv::kExitOk) << err.str();
  EXPECT_EQ(d.at(0)["state"]["isGameEnded"], true);

  options.autopilot = true;
  d = run("4 dump\n");
  ASSERT_EQ(status, qv::kExitOk) << err.str();
  EXPECT_EQ(d.at(0)["state"]["isGameEnded"], false);
  EXPECT_GT(d.at(0)["state"]["thisPosition"][2].get<double>(), 300.0);
}

TEST_F(AutopilotRun, BurnsNitrousOnlyWhileTheFasterRunStaysClear) {
  road.nitrous = 100;
  auto d = run("0.5 dump\n");
  ASSERT_EQ(status, qv::kExitOk) << err.str();
  EXPECT_EQ(d.at(0)["state"]["isDoubleSpeed"], 1.5);

  // Far enough to be clear at normal speed for the look-ahead, not with nitrous.
  road.wallX = {-12, -8, -4, 0, 4, 8, 12};
  road.wallZ = 500;
  d = run("0.5 dump\n");
  ASSERT_EQ(status, qv::kExitOk) << err.str();
  EXPECT_EQ(d.at(0)["state"]["isDoubleSpeed"], 1);
  EXPECT_GT(d.at(0)["state"]["NitrousCount"].get<double>(), 99.0);
}

TEST_F(AutopilotRun, TapsPlayAgainAfterACrashAndDrivesOn) {
  road.wallX = {-12, -8, -4, 0, 4, 8, 12};  // no way past
  road.wallZ = 150;
  auto d = run("8 dump\n");
  ASSERT_EQ(status, qv::kExitOk) << err.str();
  EXPECT_GE(RoadFixture::loads, 3);  // the first run and at least two more
  // Every crash sent the distance to the leaderboard once it beat the best.
  EXPECT_FALSE(d.at(0)["host"].empty());
}

TEST_F(AutopilotRun, KeepsClearOfTheRunControllersTrafficForMinutes) {
  road.spawnTraffic = true;
  options.autopilot = false;
  auto d = run("120 dump\n");
  ASSERT_EQ(status, qv::kExitOk) << err.str();
  ASSERT_EQ(d.at(0)["state"]["isGameEnded"], true);  // straight on, the traffic ends the run

  options.autopilot = true;
  RoadFixture::loads = 0;
  d = run("120 dump\n");
  ASSERT_EQ(status, qv::kExitOk) << err.str();
  EXPECT_EQ(d.at(0)["state"]["isGameEnded"], false);
  EXPECT_EQ(RoadFixture::loads, 1);  // no crash, so no new run
  EXPECT_GT(d.at(0)["state"]["distanceTravelled"].get<int>(), 1000);
  EXPECT_GT(d.at(0)["state"]["collectedCoinsCounts"].get<int>(), 20);  // it went for the coins
}

}  // namespace
