// Runs in the real gameplay scenes: driving under scripted tilt, spawning, the
// in-run buttons through the UI camera, the road leapfrog and the crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/scene_parts.h"
#include "content_fixture.h"
#include "core/sound_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/text_mesh.h"
#include "run/coin_control.h"
#include "run/game_play_controller.h"
#include "run/nitrous_indicator.h"
#include "run/player_car_control.h"
#include "run/road_generator.h"
#include "run/ui_control.h"

namespace contenttest {
namespace {

using ::testing::IsEmpty;

class GameplayRun : public ContentFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void startRun(bool withTraffic = true) {
    h.start(GetParam());
    run = engine().findObjectOfType<GamePlayController>();
    ASSERT_NE(run, nullptr);
    // Without traffic nothing can end the run, for the checks that need distance.
    if (!withTraffic) run->trafficCars.clear();
    h.step();
  }
  qv::GameObject& player() { return *run->playerObj.get(); }
  std::string text(const char* name) {
    qv::GameObject* o = engine().find(name);
    auto* t = o ? o->getComponent<qv::TextMesh>() : nullptr;
    return t ? t->text : "<none>";
  }
  // Puts a traffic vehicle right in front of the player.
  void placeTrafficAhead(float dz) {
    qv::GameObject& tmpl = *run->trafficCars[3].get();
    qv::Vec3 p = player().transform().position();
    engine().instantiate(tmpl, {p.x, 0, p.z + dz}, tmpl.transform().rotation());
  }
  int sceneryCount() {
    int n = 0;
    for (const auto& t : run->sideTres) n += countNamed(t->name());
    return n;
  }
  GamePlayController* run = nullptr;
};

TEST_P(GameplayRun, ScriptedTiltPlaysCleanlyAndSpawnsCoinsAndTraffic) {
  startRun();
  int maxCoins = 0, maxTraffic = 0, maxScenery = 0;
  float minX = 0, maxX = 0;
  auto* control = player().getComponent<playerCarControl>();
  for (int frame = 0; frame < 420 && !GamePlayController::isGameEnded; ++frame) {
    // Weave: a third of a second each left, straight, right, a little right.
    static constexpr float kTilt[] = {-0.9f, 0.0f, 0.8f, 0.3f};
    if (frame % 20 == 0) input().setAcceleration({kTilt[(frame / 20) % 4], 0, -1});
    h.step();
    maxCoins = std::max(maxCoins, countTagged("coin"));
    maxTraffic = std::max(maxTraffic, countTagged("trafficCar"));
    maxScenery = std::max(maxScenery, sceneryCount());
    float x = player().transform().position().x;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  }
  EXPECT_THAT(problems, IsEmpty());
  EXPECT_GT(maxCoins, 0);
  EXPECT_GT(maxTraffic, 0);
  EXPECT_LT(minX, -1.0f);  // the tilt steers both ways
  EXPECT_GT(maxX, 1.0f);
  EXPECT_GE(minX, control->limits[0]);
  EXPECT_LE(maxX, control->limits[1]);
  if (std::string(GetParam()).find("city") != std::string::npos)
    EXPECT_EQ(maxScenery, 0);
  else
    EXPECT_GT(maxScenery, 0);
}

TEST_P(GameplayRun, CrashEndsTheRunAndTheEndScreenLeadsToANewOne) {
  startRun();
  h.seconds(0.5f);
  placeTrafficAhead(25);
  for (int i = 0; i < 30 && !GamePlayController::isGameEnded; ++i) h.step();
  ASSERT_TRUE(GamePlayController::isGameEnded);
  const int distance = GamePlayController::distanceTravelled;
  EXPECT_GT(distance, 0);
  h.step();
  EXPECT_TRUE(run->gameEndMenu->activeSelf());
  // The controller switched itself off with the end of the run, before any
  // frame of its own could write the end notice.
  EXPECT_EQ(text("gameOverTxt"), "");
  EXPECT_EQ(text("distanceText"), "<none>");  // the heads-up containers are hidden
  EXPECT_EQ(countTagged("coin"), 0);          // every coin on the road removes itself
  EXPECT_EQ(player().getComponent<qv::Rigidbody>()->velocity(), qv::Vec3{});
  EXPECT_EQ(engine().find("pauseIngame"), nullptr);

  // A first run beats the reference distance stored at its start (0).
  ASSERT_FALSE(host->calls().empty());
  EXPECT_EQ(host->calls().back().method, "submitScoreOnGBoard");

  h.seconds(4.6f);  // the end screen's count-ups and slide-ins are over
  EXPECT_EQ(text("endDistanceText"), std::to_string(distance) + "m");
  EXPECT_EQ(text("endCoinsText"), std::to_string(GamePlayController::collectedCoinsCounts));
  EXPECT_EQ(h.settings().getInt("TotalCoins", -1), GamePlayController::collectedCoinsCounts);
  EXPECT_FALSE(SoundController::Static->BgSoundsObj->activeSelf());

  tap("PlayAgain");
  h.step();
  EXPECT_FALSE(GamePlayController::isGameEnded);
  auto* again = engine().findObjectOfType<GamePlayController>();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->gameEndMenu->activeSelf());
  EXPECT_EQ(engine().activeScene().name, GetParam());
  h.step();
  EXPECT_EQ(text("distanceText"), "0 m");  // from the second frame: the new start, not the last crash
  EXPECT_THAT(problems, IsEmpty());
}

TEST_P(GameplayRun, InRunButtonsAreHitThroughTheUiCamera) {
  startRun(false);
  press("BrakeButton");
  EXPECT_TRUE(UIControl::isBrakesOn);
  release("BrakeButton");
  EXPECT_FALSE(UIControl::isBrakesOn);

  NitrousIndicator::NitrousCount = 50;
  press("NitrousButton");
  h.step();
  EXPECT_EQ(playerCarControl::isDoubleSpeed, 1.5f);
  EXPECT_NE(engine().find("Effect"), nullptr);  // the flame shows while nitrous burns
  EXPECT_TRUE(SoundController::Static->boostAudioControl->enabled());
  release("NitrousButton");
  h.step();
  EXPECT_EQ(playerCarControl::isDoubleSpeed, 1.0f);
  EXPECT_EQ(engine().find("Effect"), nullptr);

  tap("pauseIngame");
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  EXPECT_NE(engine().find("pauseMenu"), nullptr);
  EXPECT_EQ(engine().find("NitrousUiParent"), nullptr);
  const float z = player().transform().position().z;
  h.seconds(1);
  EXPECT_EQ(player().transform().position().z, z);  // paused: the vehicle stands
  tap("resume");
  EXPECT_EQ(engine().time().timeScale, 1.0f);
  EXPECT_EQ(engine().find("pauseMenu"), nullptr);
  EXPECT_NE(engine().find("NitrousUiParent"), nullptr);

  tap("pauseIngame");
  tap("mainmenu");
  h.step();
  EXPECT_EQ(engine().activeScene().name, "MainMenu");
  EXPECT_THAT(problems, IsEmpty());
}

TEST_P(GameplayRun, RoadBlocksLeapfrogWithoutAGap) {
  startRun(false);
  qv::GameObject* a = engine().find("roadBlockA");
  qv::GameObject* b = engine().find("roadBlockB");
  ASSERT_TRUE(a && b);
  qv::Ref<qv::GameObject> first(a), second(b);
  const float aZ = a->transform().position().z, bZ = b->transform().position().z;
  h.seconds(2);
  // The vehicle starts past the first block's trigger: nothing moved yet.
  EXPECT_EQ(a->transform().position().z, aZ);
  EXPECT_EQ(b->transform().position().z, bZ);

  // Reaching the second block's trigger sends the first one ahead of it.
  auto teleport = [&](float z) {
    player().transform().setPosition({0, 0, z});
    h.step(3);
  };
  teleport(bZ + 320);
  EXPECT_EQ(first->name(), "road" + std::to_string(RoadGenerator::roadBlockCount - 1));
  EXPECT_NEAR(first->transform().position().z, bZ + content::kRoadBlockLength, 0.01f);
  const float aheadZ = first->transform().position().z;
  teleport(aheadZ + 320);
  EXPECT_NEAR(second->transform().position().z, aheadZ + content::kRoadBlockLength, 0.01f);
  EXPECT_THAT(problems, IsEmpty());
}

TEST_P(GameplayRun, LongRunRemovesWhatFallsBehind) {
  // A minute of driving at nitrous-free speed with coins, power-ups and scenery
  // spawning: what the vehicle has passed leaves, so the scene stays small.
  startRun(false);
  std::size_t peak = 0;
  for (int s = 0; s < 60; ++s) {
    input().setAcceleration({std::sin(static_cast<float>(s)) * 0.9f, 0, -1});
    h.seconds(1);
    peak = std::max(peak, engine().liveObjectCount());
  }
  EXPECT_FALSE(GamePlayController::isGameEnded);
  EXPECT_GT(GamePlayController::distanceTravelled, 1000);
  EXPECT_LT(peak, 250u);
  // Scenery spawns up to 1320 ahead, four every 3 s: at 300 units/s about two
  // schedules' worth are ahead of the vehicle at any time.
  EXPECT_LE(sceneryCount(), 4 * 3);
  EXPECT_GT(GamePlayController::collectedCoinsCounts, 0);
  EXPECT_THAT(problems, IsEmpty());
}

TEST_P(GameplayRun, PowerUpsAndCoinsAreReachedFromTheRoad) {
  // The run places power-ups 5 units up and coin groups 3 up: their boxes must
  // still meet the vehicle driving on the road.
  startRun(false);
  h.step(2);
  auto ahead = [&](const qv::Ref<qv::GameObject>& tmpl, float y) -> qv::GameObject& {
    qv::Vec3 p = player().transform().position();
    return engine().instantiate(*tmpl.get(), {p.x, y, p.z + 40}, tmpl->transform().rotation());
  };
  qv::Ref<qv::GameObject> magnet(&ahead(run->powerPickups[0], 5));
  h.seconds(0.3f);
  EXPECT_FALSE(magnet);  // picked up
  EXPECT_TRUE(coinControl::isONMagetPower);
  qv::GameObject& group = ahead(run->coinsParent[0], 3);
  auto* coin = group.transform().children().front()->gameObject().getComponent<coinControl>();
  EXPECT_EQ(coin->box->size(), (qv::Vec3{9, 9, 9}));  // created during the magnet: large at once
  const int before = GamePlayController::collectedCoinsCounts;
  h.seconds(0.5f);
  EXPECT_GT(GamePlayController::collectedCoinsCounts, before);
  EXPECT_GT(NitrousIndicator::NitrousCount, 0.0f);  // the coins flew in and fed the gauge

  ahead(run->powerPickups[1], 5);
  h.seconds(0.3f);
  EXPECT_EQ(NitrousIndicator::NitrousCount, 100.0f);

  // The magnet runs out while no coin is on the road: the next coins are small.
  const content::Templates groups = run->coinsParent;
  run->coinsParent.clear();
  engine().forEachObject([&](qv::GameObject& o) {
    if (o.getComponent<coinControl>()) engine().destroy(o);
  });
  h.seconds(5);
  EXPECT_FALSE(coinControl::isONMagetPower);
  qv::GameObject& later = ahead(groups[0], 3);
  EXPECT_EQ(later.transform().children().front()->gameObject().getComponent<coinControl>()->box->size(),
            (qv::Vec3{1.5f, 1.5f, 1.5f}));
  EXPECT_THAT(problems, IsEmpty());
}

TEST_P(GameplayRun, TiltHintShowsOnTheFirstThreeRunsOnly) {
  startRun(false);
  EXPECT_NE(engine().find("TiltTuto"), nullptr);
  EXPECT_EQ(h.settings().getInt("tiltPlayTimes", 0), 1);
  h.seconds(3.1f);
  EXPECT_EQ(engine().find("TiltTuto"), nullptr);

  // A crash while the hint still shows takes it away with the in-run display:
  // it never covers the end-of-run panel.
  engine().loadScene(GetParam());
  h.step(2);
  run = engine().findObjectOfType<GamePlayController>();
  const qv::Ref<qv::GameObject> hint(engine().find("TiltTuto"));
  ASSERT_TRUE(hint);
  placeTrafficAhead(25);
  for (int i = 0; i < 30 && !GamePlayController::isGameEnded; ++i) h.step();
  ASSERT_TRUE(GamePlayController::isGameEnded);
  ASSERT_TRUE(hint);
  EXPECT_FALSE(hint->activeInHierarchy());
  EXPECT_EQ(h.settings().getInt("tiltPlayTimes", 0), 2);
  h.settings().setInt("tiltPlayTimes", 3);
  engine().loadScene(GetParam());
  h.step(2);
  EXPECT_EQ(engine().find("TiltTuto"), nullptr);
  EXPECT_EQ(h.settings().getInt("tiltPlayTimes", 0), 3);
}

INSTANTIATE_TEST_SUITE_P(BothLevels, GameplayRun, ::testing::Values("highWayGameplay", "cityGameplay"));

}  // namespace
}  // namespace contenttest
