// The end-of-run screen's banking, the panel slide-ins, the loading spinner
// and the screenshot key, each on a small scene of its own.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/end_score_displayer.h"
#include "menus/loading_spin.h"
#include "menus/take_screen_shot.h"
#include "menus/tweens.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "run/game_play_controller.h"
#include "support/harness.h"

namespace {

// Checks effects that begin when an object is shown or a key is pressed, each in a scene built for
// the test. The panels are built hidden, and setActive(true) is the trigger: some results are
// checked at once, before any step, and the rest after enough simulated time for the movement to
// finish. Run totals sit in static fields of GamePlayController and coins in the harness settings,
// so both carry over when a scene is loaded again. Positions are compared in local space with a
// small tolerance.
void expectAt(const qv::GameObject& o, qv::Vec3 p, const char* what) {
  const qv::Vec3 at = o.transform().localPosition();
  EXPECT_NEAR(at.x, p.x, 1e-4f) << what;
  EXPECT_NEAR(at.y, p.y, 1e-4f) << what;
  EXPECT_NEAR(at.z, p.z, 1e-4f) << what;
}

class EndScreenTest : public ::testing::Test {
 protected:
  EndScreenTest() {
    // Runs again on a reload and points the members at the new objects, so a pointer copied out of
    // the fixture earlier must not be used after loadScene.
    h.addScene("highWayGameplay", [this](qv::Engine& e) {
      panel = &e.createObject("GameEndMenu");
      auto& coins = e.createObject("coinsText").addComponent<qv::TextMesh>();
      auto& distance = e.createObject("distancetext").addComponent<qv::TextMesh>();
      play = &e.createObject("PlayAgain");
      play->transform().setParent(&panel->transform(), false);
      play->transform().setLocalPosition(kPlayRest);
      menu = &e.createObject("mainmenu");
      menu->transform().setParent(&panel->transform(), false);
      menu->transform().setLocalPosition(kMenuRest);
      screen = &panel->addComponent<EndScoreDisplayer>();
      screen->coinsText = qv::Ref<qv::TextMesh>(&coins);
      screen->distancetext = qv::Ref<qv::TextMesh>(&distance);
      screen->playAgainButton = qv::Ref<qv::GameObject>(play);
      screen->mainMenuButton = qv::Ref<qv::GameObject>(menu);
      panel->setActive(false);
    });
    // Stored before the scene starts, so the wallet already holds a balance and the banked sum can
    // be told from a plain overwrite.
    h.settings().setInt("TotalCoins", 1000);
    h.start("highWayGameplay");
    h.step();
  }
  static constexpr qv::Vec3 kPlayRest{-3, -2, 0};
  static constexpr qv::Vec3 kMenuRest{3, -2, 0};
  qvtest::Harness h;
  qv::GameObject* panel = nullptr;
  qv::GameObject* play = nullptr;
  qv::GameObject* menu = nullptr;
  EndScoreDisplayer* screen = nullptr;
};

TEST_F(EndScreenTest, BanksTheRunOnceAtTheShowingAndCountsUpToTheExactValues) {
  GamePlayController::collectedCoinsCounts = 37;
  GamePlayController::distanceTravelled = 1532;
  panel->setActive(true);
  // No step has run since the panel was shown, so the banking belongs to the showing itself: 1000
  // + 37 = 1037. Leaving during the count-up therefore loses no coins.
  EXPECT_EQ(h.settings().getInt("TotalCoins"), 1037);  // before any count-up
  EXPECT_EQ(screen->coinsText->text, "0");
  h.seconds(5);
  EXPECT_EQ(screen->coinsText->text, "37");
  EXPECT_EQ(screen->distancetext->text, "1532m");
  expectAt(*play, kPlayRest, "play again at rest");
  expectAt(*menu, kMenuRest, "main menu at rest");

  // Shown again without a reload: nothing more is banked and the buttons still come home.
  panel->setActive(false);
  h.step();
  panel->setActive(true);
  h.seconds(5);
  // The static count is still 37 here, so banking at each showing would give 1074.
  EXPECT_EQ(h.settings().getInt("TotalCoins"), 1037);
  expectAt(*play, kPlayRest, "play again at rest after a second showing");
  expectAt(*menu, kMenuRest, "main menu at rest after a second showing");

  // The next run's panel (a reload) banks that run.
  GamePlayController::collectedCoinsCounts = 5;
  h.engine().loadScene("highWayGameplay");
  h.step(2);
  ASSERT_FALSE(panel->activeSelf());  // the builder ran again: a fresh, hidden panel
  panel->setActive(true);
  // 1037 + 5 = 1042: the new panel banks again, and only the new run's coins.
  EXPECT_EQ(h.settings().getInt("TotalCoins"), 1042);
}

class SlideTest : public ::testing::Test {
 protected:
  qv::GameObject& make(Tweenbuttons kind, qv::Vec3 rest) {
    // The builder refers to the parameters of make(), which end with the call, so this scene must
    // not be loaded again after make() returns.
    h.addScene("s", [&](qv::Engine& e) {
      obj = &e.createObject("panel");
      obj->transform().setLocalPosition(rest);
      obj->addComponent<tweens>().buttonTween = kind;
      obj->setActive(false);
    });
    h.start("s");
    h.step();
    return *obj;
  }
  qvtest::Harness h;
  qv::GameObject* obj = nullptr;
};

TEST(SlideKindsTest, EachKindSlidesInFromItsOffsetToTheRestingPlace) {
  struct Case {
    Tweenbuttons kind;
    qv::Vec3 from;
    qv::Vec3 to;
  };
  const qv::Vec3 rest{2, 1, 0};
  // The offsets are 20 units sideways and 40 up or down: from a rest of (2, 1), left starts at 2 -
  // 20 = -18 and top at 1 + 40 = 41. The last kind works the other way round, starting at its
  // resting place and ending at the origin.
  const Case cases[] = {
      {Tweenbuttons::slideToLeftSide, {-18, 1, 0}, rest}, {Tweenbuttons::slideToRightSide, {22, 1, 0}, rest},
      {Tweenbuttons::bringToTop, {2, 41, 0}, rest},       {Tweenbuttons::bringToDown, {2, -39, 0}, rest},
      {Tweenbuttons::inGameEndScroller, rest, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    qvtest::Harness local;
    qv::GameObject* o = nullptr;
    local.addScene("s", [&](qv::Engine& e) {
      o = &e.createObject("panel");
      o->transform().setLocalPosition(rest);
      o->addComponent<tweens>().buttonTween = c.kind;
      o->setActive(false);
    });
    local.start("s");
    local.step();
    o->setActive(true);
    // Checked without a step in between, so the jump to the start must happen while the object is
    // being shown; otherwise it could be seen at its resting place first.
    expectAt(*o, c.from, "at once");
    local.seconds(1.1f);
    expectAt(*o, c.to, "after the slide");
  }
}

TEST_F(SlideTest, HidingMidwayPutsItBackAndTheNextShowingSlidesAgain) {
  const qv::Vec3 rest{0, 1, 0};
  qv::GameObject& o = make(Tweenbuttons::bringToTop, rest);
  o.setActive(true);
  h.seconds(0.5f);
  o.setActive(false);
  expectAt(o, rest, "hidden halfway");
  // A slide still running after the hiding would move the panel during this second.
  h.seconds(1);
  expectAt(o, rest, "no slide goes on while hidden");
  o.setActive(true);
  // 1 + 40 again, so the offset is not added to the place where the first slide was cut off.
  expectAt(o, {0, 41, 0}, "shown again");
  h.seconds(1.1f);
  expectAt(o, rest, "second slide");
}

TEST(LoadingSpinTest, TurnsAtItsRateAboutItsOwnAxes) {
  qvtest::Harness h;
  qv::GameObject* o = nullptr;
  h.addScene("MainMenu", [&](qv::Engine& e) {
    o = &e.createObject("Spinner");
    o->addComponent<LoadingSpin>().rotationDirection = {0, 0, -180};
  });
  h.start("MainMenu");
  h.step();
  // The step above may already have turned the spinner, so the check measures the turn from this
  // rotation and not from zero.
  const qv::Quat before = o->transform().localRotation();
  h.seconds(0.5f);
  // A quarter turn about z moves +x onto -y (the turn is negative).
  const qv::Vec3 x = o->transform().localRotation() * (before.inverse() * qv::Vec3{1, 0, 0});
  // Half a second at -180 degrees per second is -90 degrees. Near that angle x changes by about
  // the error in radians, so 0.03 allows roughly 1.7 degrees, or a hundredth of a second of
  // turning.
  EXPECT_NEAR(x.x, 0, 0.03f);
  EXPECT_NEAR(x.y, -1, 0.03f);
}

TEST(ScreenShotTest, GNumbersTheFilesAcrossPresses) {
  qvtest::Harness h;
  h.addScene("MainMenu", [](qv::Engine& e) { e.createObject("ScreenShot").addComponent<takeScreenShot>(); });
  h.start("MainMenu");
  h.step();
  auto& in = h.engine().get<qv::Input>();
  // The key is released and a step taken between presses, so each round is a new press and not one
  // held key.
  for (int i = 0; i < 3; ++i) {
    in.keyDown("G");
    h.step();
    in.keyUp("G");
    h.step();
  }
  auto& screen = h.engine().get<qv::Screen>();
  const std::vector<std::string> expected{"ScreenShot-640X1136-0.png", "ScreenShot-640X1136-1.png",
                                          "ScreenShot-640X1136-2.png"};
  EXPECT_EQ(screen.capturedScreenshots(), expected);
  // The stored number is the next one to use: three files numbered 0 to 2 leave 3.
  EXPECT_EQ(h.settings().getInt("number"), 3);
  EXPECT_FALSE(screen.lastResolutionRequest().has_value()) << "the pictures are drawn apart; the screen keeps its shape";
  EXPECT_EQ(screen.width(), 800);
}

}  // namespace
