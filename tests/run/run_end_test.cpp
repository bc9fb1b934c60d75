// A whole run in a small scene: the vehicle from its template drives through a road block
// into a traffic vehicle, and the end reaches every subscriber in the order they subscribed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/host_activity.h"
#include "platform/core/engine_probe.h"
#include "platform/core/java_bridge.h"
#include "platform/render/text_mesh.h"
#include "platform/tweens/tween_system.h"
#include "run/coin_control.h"
#include "run/game_play_controller.h"
#include "run/road_generator.h"
#include "run/traffic_car.h"
#include "run/ui_control.h"
#include "run_fixture.h"

namespace qvtest {
namespace {

// Hears the end of the run between the components created before and after it.
class Spy : public qv::Behaviour<Spy> {
 public:
  std::function<void()> heard;
  // The event calls subscribers in the order they subscribed, so where SetUp creates a spy decides
  // what it sees. heard is assigned only after the component is added, hence the check for an
  // empty function in hear.
  void onEnable() override { playerCarControl::gameEnded.bind<&Spy::hear>(*this); }
  void onDisable() override { playerCarControl::gameEnded.unbind<&Spy::hear>(*this); }
  void hear(qv::Object*, const void*) {
    if (heard) heard();
  }
};

class RunEndTest : public RunTest {
 protected:
  void SetUp() override {
    h.settings().setInt("TotaldistanceTravelled", 1);
    load([this](qv::Engine& e) {
      camera = &mainCamera(e);
      controller = &e.createObject("GamePlayController").addComponent<GamePlayController>();
      // Made as a template: the controller gets it in playerCars, and the vehicle in the run comes
      // from it and is not this object.
      qv::GameObject& tmpl = vehicle(e, {.carSpeed = 300, .position = {0, 0, -1104.015f}}, true);
      controller->playerCars = {&tmpl};
      menu = &e.createObject("GameEndMenu");
      menu->setActive(false);
      controller->gameEndMenu = menu;
      controller->distanceText = &e.createObject("distanceText").addComponent<qv::TextMesh>();
      // Captures this and reads members such as pauseButton that are set further down. That works
      // because the spy is called only at the crash, after the whole scene is built.
      spy(e, [this] {
        notes.push_back(std::string("after controller: ") + (controller->enabled() ? "enabled" : "disabled") +
                        (menu->activeSelf() ? ", menu shown" : ", menu hidden") +
                        (pauseButton->activeSelf() ? ", pause shown" : ", pause hidden"));
      });
      ui = &e.createObject("UIControl").addComponent<UIControl>();
      pauseButton = &e.createObject("pauseIngame");
      ui->pauseButton = pauseButton;
      spy(e, [this] {
        notes.push_back(std::string("after controls: ") + (pauseButton->activeSelf() ? "pause shown" : "pause hidden") +
                        (road->isInvoking("SwitchRoadBlocks") ? ", re-arm pending" : ", no re-arm"));
      });
      qv::GameObject& block = e.createObject("roadA");
      // With a length of 400 the block covers z from -1400 to -1000. The vehicle starts inside it,
      // so the road block is entered at once and its re-arm is pending by the time of the crash.
      block.transform().setPosition({0, 0, -1200});
      auto& box = block.addComponent<qv::BoxCollider>();
      box.setIsTrigger(true);
      box.setSize({60, 10, 400});
      road = &block.addComponent<RoadGenerator>();
      road->otherRoadBlock = &e.createObject("roadB");
      spy(e, [this] {
        notes.push_back(std::string("after road: ") +
                        (road->isInvoking("SwitchRoadBlocks") ? "re-arm pending" : "no re-arm") + ", camera shakes " +
                        std::to_string(engine().get<qv::TweenSystem>().count(*camera)));
      });
      truck = &e.createObject("Truck");
      truck->setTag("trafficCar traffic");
      // The vehicle's front is at -1102 and the truck's rear at -1047, a gap of 55 units. At 300
      // units per second, or 6 per step, it closes in about ten steps.
      truck->transform().setPosition({0, 0, -1104.015f + 60});
      truck->addComponent<qv::BoxCollider>().setSize({2, 2, 6});
      truck->addComponent<trafficCar>().speed = 0;
    });
  }
  void spy(qv::Engine& e, std::function<void()> f) { e.createObject("Spy").addComponent<Spy>().heard = std::move(f); }

  GamePlayController* controller = nullptr;
  UIControl* ui = nullptr;
  RoadGenerator* road = nullptr;
  qv::GameObject *camera = nullptr, *menu = nullptr, *pauseButton = nullptr, *truck = nullptr;
  std::vector<std::string> notes;
};

TEST_F(RunEndTest, TheCrashReachesEverySubscriberInOrder) {
  while (!GamePlayController::isGameEnded && engine().frame() < 200) steps();
  ASSERT_TRUE(GamePlayController::isGameEnded);
  // Each line shows a half-finished state: the menu is up while the pause button still shows, and
  // the re-arm is pending until the road itself has heard the end. The camera shakes count 0
  // because the shake starts after the last subscriber.
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "after controller: disabled, menu shown, pause shown",
                       "after controls: pause hidden, re-arm pending",
                       "after road: no re-arm, camera shakes 0",
                   }));
  EXPECT_EQ(road->otherRoadBlock->name(), "road1") << "the vehicle drove into the block first";
  // About 5 m driven before the bumpers met; the distance stays as it was at the crash.
  int metres = GamePlayController::distanceTravelled;
  EXPECT_GE(metres, 4);
  EXPECT_LE(metres, 6);
  ASSERT_EQ(host->calls().size(), 1u);
  EXPECT_EQ(host->calls()[0].method, "submitScoreOnGBoard");
  // Six more seconds would add distance or re-arm the block if either were still running.
  steps(300);
  EXPECT_EQ(GamePlayController::distanceTravelled, metres);
  EXPECT_TRUE(road->justOnce) << "disarmed for the rest of the scene";
}

TEST_F(RunEndTest, ALeaderboardThatCannotBeReachedDoesNotStopTheEnd) {
  // With the class gone from the bridge, the score submission at the end of the run fails. That
  // failure must not cut the event short, or later subscribers and the camera shake would be lost.
  qv::service<qv::JavaBridge>().unregisterClass(HostActivity::kClassName);
  LogCapture log;
  while (!GamePlayController::isGameEnded && engine().frame() < 200) steps();
  ASSERT_TRUE(GamePlayController::isGameEnded);
  EXPECT_EQ(notes.size(), 3u) << "every subscriber heard the end";
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(controller->enabled());
  EXPECT_EQ(engine().get<qv::TweenSystem>().count(*camera), 1u) << "the crash went on to the camera shake";
  EXPECT_TRUE(log.contains("submitScoreOnGBoard")) << "the failure is logged";
}

TEST_F(RunEndTest, PlayAgainStartsAFreshRunWithTheCountersReset) {
  while (!GamePlayController::isGameEnded && engine().frame() < 200) steps();
  GamePlayController::collectedCoinsCounts = 9;
  int last = GamePlayController::distanceTravelled;
  GamePlayController::isGameEnded = false;  // what "PlayAgain" does before the reload
  // The reload runs the builder again, so menu, controller and road point to the new objects
  // afterwards. The counters are static and keep their values until the new scene's components
  // start, which takes one more frame.
  engine().loadScene("highWayGameplay");
  steps();  // the load takes effect at the end of this frame
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 9);
  steps();
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 0);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(controller->enabled());
  EXPECT_EQ(road->otherRoadBlock->name(), "road2") << "the block counter is process-wide";
  steps();
  EXPECT_LT(GamePlayController::distanceTravelled, last);
}

}  // namespace
}  // namespace qvtest
