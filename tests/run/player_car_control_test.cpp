// The player's vehicle: tilt steering, speed factors, road edges, pick-ups and the crash.
#include "run/player_car_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tweens/tween_system.h"
#include "run/coin_control.h"
#include "run/game_play_controller.h"
#include "run/nitrous_indicator.h"
#include "run/traffic_car.h"
#include "run/ui_control.h"
#include "run_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;

// Turns three axes by both quaternions and compares the results, because q and -q have different
// components but are the same rotation. Comparing components would fail on such a pair.
void expectSameRotation(qv::Quat a, qv::Quat b) {
  for (Vec3 axis : {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}}) {
    Vec3 u = a * axis, v = b * axis;
    EXPECT_NEAR(u.x, v.x, 1e-4f);
    EXPECT_NEAR(u.y, v.y, 1e-4f);
    EXPECT_NEAR(u.z, v.z, 1e-4f);
  }
}

class VehicleTest : public RunTest {
 protected:
  // The setup is copied into the scene's builder, which runs when the scene is loaded. That
  // builder also fills in car, which is null until drive or load has run.
  void drive(const VehicleSetup& setup = {}) {
    load([this, setup](qv::Engine& e) {
      mainCamera(e);
      car = &vehicle(e, setup).getComponent<playerCarControl>()->gameObject();
    });
  }
  playerCarControl& control() { return *car->getComponent<playerCarControl>(); }
  qv::Rigidbody& body() { return *car->getComponent<qv::Rigidbody>(); }

  qv::GameObject* car = nullptr;
};

struct TiltCase {
  const char* name;
  float reading;
  // For a strong tilt, this is the reading plus the distance left to full tilt times 0.02 / 6. A
  // reading of 0.8 gives 0.8 + 0.2 * 0.00333 = 0.80067, and at 1.0 nothing is left to add.
  // Readings of 0.5 and below in size are used unchanged.
  float used;  // the steering value after smoothing, at a 0.02 s physics step
};
void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.name; }

class TiltSteering : public VehicleTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TiltSteering, SidewaysVelocityIsTwiceTheSmoothedReading) {
  const TiltCase& c = GetParam();
  // A turnSpeed other than 1 shows that it scales the sideways velocity: a reading of 0.5 gives 2
  // * 0.5 * 1.5 = 1.5.
  drive({.turnSpeed = 1.5f});
  input().setAcceleration({c.reading, 0, -1});
  steps(2);  // the reading applies at the first frame's input step, after its physics step
  EXPECT_FLOAT_EQ(body().velocity().x, 2.0f * c.used * 1.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TiltSteering,
    ::testing::Values(TiltCase{"StrongLeftMovesTowardsMinusOne", -0.7f, -0.7f + (-0.3f * (0.02f / 6.0f))},
                      TiltCase{"StrongRight", 0.8f, 0.8f + 0.2f * (0.02f / 6.0f)},
                      TiltCase{"HalfRightUsedAsRead", 0.5f, 0.5f}, TiltCase{"HalfLeftUsedAsRead", -0.5f, -0.5f},
                      TiltCase{"SmallUsedAsRead", 0.3f, 0.3f}, TiltCase{"FullStaysFull", 1.0f, 1.0f},
                      TiltCase{"Level", 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the smoothing with a plain number in place of the table's formula: -0.7 - 0.3 * 0.02 / 6 =
// -0.701. The tolerance of 1e-6 is far below the 0.001 that smoothing adds, so an unsmoothed
// reading fails.
TEST_F(VehicleTest, TiltOfMinusPointSevenGivesMinusPoint701) {
  drive();
  input().setAcceleration({-0.7f, 0, -1});
  steps(2);
  EXPECT_NEAR(body().velocity().x / 2.0f, -0.701f, 1e-6f);
}

struct SpeedCase {
  const char* name;
  bool brake;
  float multiplier;
  float factor;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class SpeedFactors : public VehicleTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedFactors, ForwardSpeedFollowsBrakeAndNitrous) {
  const SpeedCase& c = GetParam();
  // The base forward speed is carSpeed * turnSpeed, here 100 * 2 = 200, so braking with nitrous
  // gives 200 * 0.75 = 150.
  drive({.carSpeed = 100, .turnSpeed = 2});
  steps();  // the vehicle resets the multiplier when it is enabled; set it after that
  UIControl::isBrakesOn = c.brake;
  playerCarControl::isDoubleSpeed = c.multiplier;
  float z0 = car->transform().position().z;
  steps();
  EXPECT_FLOAT_EQ(body().velocity().z, 200.0f * c.factor);
  EXPECT_NEAR(car->transform().position().z - z0, 200.0f * c.factor * 0.02f, 1e-3f);
  EXPECT_FLOAT_EQ(control().brakeSpeed, c.brake ? 2.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedFactors,
                         ::testing::Values(SpeedCase{"Normal", false, 1, 1}, SpeedCase{"Braking", true, 1, 0.5f},
                                           SpeedCase{"Nitrous", false, 1.5f, 1.5f},
                                           SpeedCase{"NitrousWhileBraking", true, 1.5f, 0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, FullTiltIsHeldAtTheRoadEdgeOnTheGround) {
  drive({.tilt = 2, .limits = {-10, 10}, .position = {0, 3, 0}});
  input().setAcceleration({1, 0, -1});
  steps(300);  // 2 units per second sideways: the edge is reached after 5 s
  Vec3 p = car->transform().position();
  EXPECT_NEAR(p.x, 10.0f, 0.05f);  // the step's own move may overshoot by one step before the clamp
  EXPECT_LE(body().position().x, 10.0f + 2.0f * 0.02f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  EXPECT_GT(p.z, 500.0f);
  // Yaw and roll with the sideways speed: vx = 2, tilt 2 -> 4 degrees of yaw, -2 of roll.
  expectSameRotation(body().rotation(), qv::Quat::euler(0, 4, 0));
  // Only the visible carBody rolls. The rigid body gets the yaw alone, so its collision box stays
  // level.
  expectSameRotation(control().carBody->rotation(), qv::Quat::euler(0, 4, -2));
  // The view widens with the distance from the centre line.
  EXPECT_NEAR(qv::Camera::main()->fieldOfView, 60.0f + 10.0f / 3.0f, 0.05f);

  input().setAcceleration({-1, 0, -1});
  // Crossing from 10 to -10 at 2 units per second takes 10 s, or 500 steps; the other 100 push
  // against the left edge.
  steps(600);
  EXPECT_NEAR(car->transform().position().x, -10.0f, 0.05f);
}

TEST_F(VehicleTest, PublishesItsPositionAndSpinsItsWheels) {
  drive({.position = {3, 0, 50}});
  steps();
  EXPECT_EQ(playerCarControl::thisPosition, (Vec3{3, 0, 50}));
  steps();
  EXPECT_NEAR(playerCarControl::thisPosition.z, 50 + 100 * 0.02f, 1e-3f);
  // Two steps at 360 degrees per second.
  expectSameRotation(control().wheelObjs[0]->localRotation(), qv::Quat::euler(14.4f, 0, 0));
}

TEST_F(VehicleTest, NitrousEffectFollowsTheMultiplier) {
  drive();
  frames();
  // The fixture never assigns particleParent, it only adds a child called NitroEffect, so these
  // checks show that the component finds the child by itself and starts with it hidden.
  qv::GameObject* fx = control().particleParent.get();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->name(), "NitroEffect");
  EXPECT_FALSE(fx->activeSelf());
  playerCarControl::isDoubleSpeed = 1.5f;
  frames();
  EXPECT_TRUE(fx->activeSelf());
  playerCarControl::isDoubleSpeed = 1;
  frames();
  EXPECT_FALSE(fx->activeSelf());
}

// A coin lying ahead of the vehicle: trigger box, coin behaviour.
qv::GameObject& coinAhead(qv::Engine& e, float z) {
  qv::GameObject& c = e.createObject("Coin");
  c.setTag("coin");
  c.transform().setPosition({0, 0, z});
  auto& box = c.addComponent<qv::BoxCollider>();
  box.setIsTrigger(true);
  c.addComponent<coinControl>();
  return c;
}

TEST_F(VehicleTest, CoinCountsAtTheTouchAndCannotBeTouchedTwice) {
  qv::GameObject* coin = nullptr;
  load([&](qv::Engine& e) {
    mainCamera(e);
    gauge(e);
    car = &vehicle(e, {.carSpeed = 50, .position = {0, 0, 0}});
    coin = &coinAhead(e, 3.7f);
  });
  GamePlayController::collectedCoinsCounts = 7;
  steps();  // front of the car at 2, coin box from 3 to 4: no touch yet
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 7);
  steps();
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 8);
  coinControl* cc = coin->getComponent<coinControl>();
  ASSERT_NE(cc, nullptr);
  EXPECT_TRUE(cc->moveToPlayer);
  // The coin object outlives the touch, since it still has to move to the player. Losing its
  // collider is what keeps the later steps from counting it again.
  EXPECT_EQ(coin->getComponent<qv::BoxCollider>(), nullptr);
  steps(3);
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 8);
}

struct PickupCase {
  const char* name;
  const char* objectName;
  bool magnet;
  bool nitrous;
};
void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

class Pickups : public VehicleTest, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(Pickups, RecognisedByNameAndConsumed) {
  const PickupCase& c = GetParam();
  qv::GameObject* pickup = nullptr;
  load([&](qv::Engine& e) {
    mainCamera(e);
    gauge(e);
    car = &vehicle(e, {.position = {0, 0, 0}});
    car->getComponent<playerCarControl>()->magnetPowerTime = 0.5f;
    pickup = &e.createObject(c.objectName);
    // Inside the vehicle's box, which reaches from -2 to 2 in z, so the pick-up is taken in the
    // very first step. The test gives it no tag: the name alone decides its effect.
    pickup->transform().setPosition({0, 0, 1});
    pickup->addComponent<qv::BoxCollider>().setIsTrigger(true);
  });
  int on = 0, off = 0;
  playerCarControl::switchOnMagnetPower.add(&on, [&](qv::Object*, const void*) { ++on; });
  playerCarControl::switchOFFMagnetPower.add(&off, [&](qv::Object*, const void*) { ++off; });
  qv::Ref<qv::GameObject> ref(pickup);
  steps();
  EXPECT_FALSE(ref) << "a power-up is removed when it is taken";
  EXPECT_EQ(on, c.magnet ? 1 : 0);
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, c.nitrous ? 100.0f : 0.0f);
  if (c.nitrous) {
    EXPECT_NEAR(NitrousIndicator::Static->barScaler->localScale().x, 0.99f, 1e-6f);
  }
  // The magnet lasts 0.5 s. With the step before, 24 steps make 0.48 s and it is still on; three
  // more make 0.54 s and the switch-off has been raised once.
  steps(23);  // 0.48 s
  EXPECT_EQ(off, 0);
  steps(3);
  EXPECT_EQ(off, c.magnet ? 1 : 0);
}

// A name holding both words shows the precedence: the magnet is switched on and the nitrous count
// stays at 0.
INSTANTIATE_TEST_SUITE_P(Table, Pickups,
                         ::testing::Values(PickupCase{"Magnet", "MagnetPower", true, false},
                                           PickupCase{"InstantNitrous", "InstantNitrousCan", false, true},
                                           PickupCase{"BothWordsActAsMagnet", "InstantNitrousMagnet", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, KeysDriveTheVehicleThroughTheControlsAndTheGauge) {
  NitrousIndicator* meter = nullptr;
  load([&](qv::Engine& e) {
    mainCamera(e);
    meter = &gauge(e, 10);
    e.createObject("UIControl").addComponent<UIControl>();
    car = &vehicle(e, {.carSpeed = 100, .position = {0, 0, 0}});
  });
  steps();
  // Set after the first step, once the gauge has started. At a drain of 10 per second, one second
  // of burning takes 50 down to 40.
  NitrousIndicator::NitrousCount = 50;
  input().keyDown("Up");
  steps(51);  // the key applies after the first frame's physics step; 1 s of burning
  EXPECT_FLOAT_EQ(body().velocity().z, 150);
  EXPECT_NEAR(NitrousIndicator::NitrousCount, 40, 0.25f);
  EXPECT_TRUE(control().particleParent->activeSelf());
  input().keyDown("Down");
  // Each key change gets two steps: the first frame reads the key after its physics step, the
  // second drives with the new speed. With nitrous still held, 100 * 1.5 / 2 = 75; braking alone
  // gives 50.
  steps(2);
  EXPECT_FLOAT_EQ(body().velocity().z, 75);
  input().keyUp("Up");
  steps(2);
  EXPECT_FLOAT_EQ(body().velocity().z, 50);
  EXPECT_FALSE(meter->isNitrousOn);
  input().keyUp("Down");
  steps(2);
  EXPECT_FLOAT_EQ(body().velocity().z, 100);
  EXPECT_FALSE(control().particleParent->activeSelf());
}

TEST_F(VehicleTest, AMagnetLetsTheVehicleTouchCoinsBesideItsPath) {
  std::vector<qv::GameObject*> coins;
  load([&](qv::Engine& e) {
    mainCamera(e);
    gauge(e);
    car = &vehicle(e, {.carSpeed = 50, .position = {0, 0, 0}});
    car->getComponent<playerCarControl>()->magnetPowerTime = 2;
    qv::GameObject& magnet = e.createObject("Magnet");
    magnet.transform().setPosition({0, 0, 5});
    magnet.addComponent<qv::BoxCollider>().setIsTrigger(true);
    for (float z : {20.0f, 40.0f, 200.0f}) {
      qv::GameObject& c = coinAhead(e, z);
      // The coin's box begins at x = 4.5 and the vehicle's ends at 1, so without the magnet they
      // never meet.
      c.transform().setPosition({5, 0, z});  // beside the vehicle's path
      coins.push_back(&c);
    }
  });
  GamePlayController::collectedCoinsCounts = 0;
  steps(60);  // 60 units driven: both near coins passed while the magnet is on
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 2);
  // At one unit per step the two seconds of magnet end near z = 100, and the 260 steps in all
  // carry the vehicle past the coin at 200 without a touch.
  steps(200);  // the magnet is over long before the far coin
  EXPECT_FALSE(coinControl::isONMagetPower);
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 2);
}

class CrashTest : public VehicleTest {
 protected:
  void SetUp() override {
    load([this](qv::Engine& e) {
      mainCamera(e);
      car = &vehicle(e, {.carSpeed = 50, .position = {0, 0, 0}});
      truck = &e.createObject("Truck");
      truck->setTag("trafficCar traffic");
      truck->transform().setPosition({0, 0, 10});
      // The truck's rear is at z = 7 and the vehicle's front at 2, so a gap of 5 units has to
      // close before the crash.
      truck->addComponent<qv::BoxCollider>().setSize({2, 2, 6});
      truck->addComponent<trafficCar>().speed = 10;
    });
  }
  qv::GameObject* truck = nullptr;
};

TEST_F(CrashTest, StopsFreezesAndEndsTheRun) {
  // Every field starts with a value the checks below reject, so a subscriber that never ran could
  // not pass. The state is copied inside the event because the body changes again once the event
  // returns.
  struct Seen {
    bool ended = false;
    float multiplier = 0;
    Vec3 velocity{1, 1, 1};
    bool frozen = true;
  } seen;
  int raised = 0;
  playerCarControl::gameEnded.add(&seen, [&](qv::Object* sender, const void* args) {
    ++raised;
    EXPECT_EQ(sender, nullptr);
    EXPECT_EQ(args, nullptr);
    seen.ended = GamePlayController::isGameEnded;
    seen.multiplier = playerCarControl::isDoubleSpeed;
    seen.velocity = body().velocity();
    seen.frozen = body().constraints() == qv::kFreezeAll;
  });
  steps();
  playerCarControl::isDoubleSpeed = 1.5f;
  while (raised == 0 && engine().frame() < 100) steps();
  ASSERT_EQ(raised, 1);
  EXPECT_TRUE(seen.ended);
  EXPECT_FLOAT_EQ(seen.multiplier, 1.0f);
  EXPECT_EQ(seen.velocity, (Vec3{0, 0, 0}));
  EXPECT_FALSE(seen.frozen) << "subscribers run before the body is frozen";

  // The freeze follows the event, so subscribers see a stopped body that is not yet frozen, and
  // only later code finds it locked.
  EXPECT_EQ(body().constraints(), qv::kFreezeAll);
  EXPECT_EQ(control().carSpeed, 0);
  EXPECT_EQ(control().turnSpeed, 0);
  EXPECT_EQ(control().wheelSpeed, 0);
  EXPECT_EQ(truck->getComponent<trafficCar>()->speed, 0) << "the hit vehicle was told to stop";
  EXPECT_GT(engine().get<qv::TweenSystem>().count(qv::Camera::main()->gameObject()), 0u) << "the camera shakes";

  Vec3 held = car->transform().position();
  Vec3 truckAt = truck->transform().position();
  steps(60);
  EXPECT_EQ(car->transform().position(), held);
  EXPECT_EQ(truck->transform().position(), truckAt);
  // The hit vehicle ends turned by -25, 0 or +25 degrees about the vertical.
  float yaw = truck->transform().eulerAngles().y;
  // Euler angles are read here as 0 to 360, so a turn of -25 comes back as 335. All three outcomes
  // are accepted, since the test does not fix which one is chosen.
  bool turned = std::abs(yaw) < 0.01f || std::abs(yaw - 25) < 0.01f || std::abs(yaw - 335) < 0.01f;
  EXPECT_TRUE(turned) << yaw;
}

// The event is not limited to one per run: a new traffic contact raises it again even on a frozen,
// stopped vehicle. Subscribers have to bear a second call.
TEST_F(CrashTest, ASecondTrafficContactRaisesTheEndAgain) {
  int raised = 0;
  playerCarControl::gameEnded.add(&raised, [&](qv::Object*, const void*) { ++raised; });
  while (raised == 0 && engine().frame() < 100) steps();
  ASSERT_EQ(raised, 1);
  qv::GameObject& second = engine().createObject("Van");
  second.setTag("trafficCar");
  second.transform().setPosition(car->transform().position());
  second.addComponent<qv::BoxCollider>();
  steps();
  EXPECT_EQ(raised, 2);
}

TEST_F(CrashTest, OtherSolidObjectsDoNotEndTheRun) {
  // Only the tag changes; the box and the trafficCar component stay. So the tag alone makes a
  // contact a crash.
  truck->setTag("Untagged");
  int raised = 0;
  playerCarControl::gameEnded.add(&raised, [&](qv::Object*, const void*) { ++raised; });
  steps(30);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(GamePlayController::isGameEnded);
  EXPECT_GT(body().velocity().z, 0);
}

}  // namespace
}  // namespace qvtest
