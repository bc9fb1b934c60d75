// Traffic vehicles: driving, stopping, removal on contact and behind the player, and the
// rule of one heavy vehicle at a time.
#include <gtest/gtest.h>

#include "run/just_one_heavy_vechile_on_scene.h"
#include "run/player_car_control.h"
#include "run/traffic_car.h"
#include "run_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;

// Tests spawn copies of two templates, one of them heavy. The camera has no chase component and
// stays put, so whether a vehicle is in view depends only on where the test places it.
class TrafficTest : public RunTest {
 protected:
  void SetUp() override {
    load([this](qv::Engine& e) {
      mainCamera(e, false);
      car = &traffic(e, "Sedan", false, true);
      heavy = &traffic(e, "Truck", true, true);
    });
    // No player vehicle exists in this scene to write its static position, so the tests set it
    // themselves. Traffic compares its own z with it.
    playerCarControl::thisPosition = {0, 0, 0};
  }

  // A traffic template (or a scene object) 100 units ahead of the camera.
  static qv::GameObject& traffic(qv::Engine& e, const char* name, bool isHeavy, bool asTemplate) {
    qv::GameObject& o = asTemplate ? e.createTemplate(name) : e.createObject(name);
    o.setTag("trafficCar traffic");
    o.transform().setPosition({0, 0, 100});
    o.addComponent<qv::BoxCollider>().setSize({2, 2, 4});
    // Without a renderer the vehicle could never be seen, and removal behind the player depends on
    // having been seen first.
    visible(o);
    qv::GameObject& wheel = child(e, o, "Wheel");
    auto& t = o.addComponent<trafficCar>();
    t.speed = 20;
    t.wheelTurnSpeed = 90;
    t.wheelObjs = {&wheel.transform()};
    if (isHeavy) o.addComponent<JustOneHeavyVechileOnScene>();
    return o;
  }
  // A yaw of 180 turns the copy to face the player, and its driving direction turns with it.
  qv::GameObject& spawn(qv::GameObject* tmpl, Vec3 at, float yaw = 0) {
    return engine().instantiate(*tmpl, at, qv::Quat::euler(0, yaw, 0));
  }

  qv::GameObject* car = nullptr;
  qv::GameObject* heavy = nullptr;
};

// Sixty frames are one second, so a speed of 20 moves one copy from z 100 to 120 and the turned
// one from 300 to 280.
TEST_F(TrafficTest, DrivesAlongItsOwnAxisOnAFrozenBody) {
  qv::GameObject& ours = spawn(car, {0, 0, 100});
  qv::GameObject& oncoming = spawn(car, {10, 0, 300}, 180);
  frames(60);
  auto* body = ours.getComponent<qv::Rigidbody>();
  ASSERT_NE(body, nullptr) << "a body is added before the first frame";
  EXPECT_EQ(body->constraints(), qv::kFreezeAll);
  EXPECT_NEAR(ours.transform().position().z, 100 + 20.0f, 0.01f);
  EXPECT_NEAR(oncoming.transform().position().z, 300 - 20.0f, 0.01f);
  EXPECT_NEAR(oncoming.transform().position().x, 10, 0.01f);
  // Wheels: 2 x 90 degrees per second.
  qv::Vec3 wheelUp = ours.getComponent<trafficCar>()->wheelObjs[0]->localRotation() * Vec3{0, 1, 0};
  // Half a turn brings the wheel's up vector to y = -1.
  EXPECT_NEAR(wheelUp.y, std::cos(180.0f * qv::kDeg2Rad), 1e-3f);
}

TEST_F(TrafficTest, StopCarHoldsItStill) {
  qv::GameObject& ours = spawn(car, {0, 0, 100});
  // One frame of driving first, so the vehicle is stopped while moving, not before it ever
  // started.
  frames();
  engine().sendMessage(ours, "StopCar");
  Vec3 at = ours.transform().position();
  qv::Quat wheel = ours.getComponent<trafficCar>()->wheelObjs[0]->localRotation();
  frames(30);
  EXPECT_EQ(ours.transform().position(), at);
  EXPECT_EQ(ours.getComponent<trafficCar>()->wheelObjs[0]->localRotation(), wheel);
}

TEST_F(TrafficTest, TwoTrafficVehiclesThatTouchBothVanishInOneFrame) {
  // The boxes are 2 wide and 4 long. Centres 1 apart in x and 2 apart in z overlap, while the
  // third copy at x 20 touches nothing.
  qv::Ref<qv::GameObject> a(&spawn(car, {0, 0, 100})), b(&spawn(car, {1, 0, 102}));
  qv::Ref<qv::GameObject> apart(&spawn(car, {20, 0, 100}));
  steps();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(apart);
}

TEST_F(TrafficTest, LeftBehindThePlayerItGoesOneSecondLater) {
  qv::GameObject& ours = spawn(car, {0, 0, 100});
  qv::Ref<qv::GameObject> ref(&ours);
  // The vehicle has to be seen before it can leave the view, so it gets two frames in front of the
  // camera.
  frames(2);
  ASSERT_TRUE(ours.getComponent<qv::Renderer>()->isVisible());
  ours.getComponent<trafficCar>()->speed = 0;
  ours.transform().setPosition({0, 0, -100});  // behind the camera and the player
  frames(54);                                  // 0.9 s
  EXPECT_TRUE(ref);
  // Together with the 54 frames before, this makes 66, or 1.1 seconds, just past the delay.
  frames(12);
  EXPECT_FALSE(ref);
}

TEST_F(TrafficTest, OutOfViewAheadItStaysUntilSeenAgainAndLeftBehind) {
  qv::GameObject& ours = spawn(car, {0, 0, 100});
  qv::Ref<qv::GameObject> ref(&ours);
  ours.getComponent<trafficCar>()->speed = 0;
  frames(2);
  ours.transform().setPosition({5000, 0, 100});  // out of view, still ahead of the player
  // Three seconds, well past the delay, yet z 100 is still ahead of the player at 0.
  frames(180);
  EXPECT_TRUE(ref);
  // The check is made at the moment of leaving the view. The vehicle must be seen again before it
  // can leave a second time, now with the player at 500 beyond its 100.
  ours.transform().setPosition({0, 0, 100});
  frames();
  playerCarControl::thisPosition = {0, 0, 500};
  ours.transform().setPosition({5000, 0, 100});  // out of view again, now behind the player
  frames(66);
  EXPECT_FALSE(ref);
}

// It starts out of view and behind the player. Since it never leaves the view, nothing starts the
// removal.
TEST_F(TrafficTest, NeverSeenNeverRemoved) {
  qv::Ref<qv::GameObject> ref(&spawn(car, {5000, 0, -100}));
  frames(120);
  EXPECT_TRUE(ref);
}

TEST_F(TrafficTest, OnlyOneHeavyVehicleAtATime) {
  qv::GameObject& first = spawn(heavy, {0, 0, 100});
  qv::Ref<qv::GameObject> firstRef(&first);
  frames();
  EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  // Placed well clear of the first, so its removal cannot come from a contact.
  qv::GameObject& second = spawn(heavy, {-10, 0, 150});
  qv::Ref<qv::GameObject> secondRef(&second);
  frames();
  EXPECT_FALSE(secondRef) << "a second heavy vehicle removes itself before its first frame";
  EXPECT_TRUE(firstRef);

  // Ordinary traffic is not limited.
  qv::Ref<qv::GameObject> sedan(&spawn(car, {10, 0, 150}));
  frames();
  EXPECT_TRUE(sedan);

  // The first one leaves the view behind the player: the flag drops at once.
  first.getComponent<trafficCar>()->speed = 0;
  // The flag is free as soon as the vehicle leaves the view, while the vehicle itself lives on for
  // a second. The third one may therefore appear before the first is gone.
  first.transform().setPosition({0, 0, -100});
  frames();
  EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  qv::Ref<qv::GameObject> third(&spawn(heavy, {-10, 0, 200}));
  frames();
  EXPECT_TRUE(third);
  EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  frames(70);
  EXPECT_FALSE(firstRef);
}

TEST_F(TrafficTest, AHeavyVehicleRemovedByAContactFreesTheRoadForTheNext) {
  qv::Ref<qv::GameObject> truck(&spawn(heavy, {0, 0, 100}));
  frames();
  ASSERT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  spawn(car, {0, 0, 101});  // runs into it
  frames(2);
  EXPECT_FALSE(truck);
  EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  qv::Ref<qv::GameObject> next(&spawn(heavy, {0, 0, 300}));
  frames();
  EXPECT_TRUE(next);
}

// The flag is static and outlives the scene. If it stayed set after a reload, the next run would
// never get a heavy vehicle.
TEST_F(TrafficTest, LeavingTheSceneFreesTheRoadForTheNextRun) {
  spawn(heavy, {0, 0, 100});
  frames();
  ASSERT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  engine().loadScene("highWayGameplay");
  frames();
  EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
}

}  // namespace
}  // namespace qvtest
