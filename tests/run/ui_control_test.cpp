// The in-run controls: buttons hit by a ray from the UI camera, the brake and nitrous keys,
// pause and resume, restart and leaving, and what the end of a run hides.
#include "run/ui_control.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/log.h"
#include "run/game_play_controller.h"
#include "run_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;

class ControlsTest : public RunTest {
 protected:
  void SetUp() override {
    // PlayAgain loads the scene again and runs this builder a second time, so ui and buttons are
    // replaced, and a test must not keep the old pointers across a reload.
    load([this](qv::Engine& e) {
      buttons.clear();  // a reload builds them afresh
      sound(e);
      qv::GameObject& camObj = e.createObject("UICamera");
      camObj.transform().setPosition({0, 1000, 0});
      ui = &e.createObject("UIControl").addComponent<UIControl>();
      ui->UICamera = &camObj.addComponent<qv::Camera>();
      // In each texture pair, index 0 is the normal look and index 1 the pressed one.
      ui->buttonTex = {"menuNormal", "menuPressed"};
      ui->pauseButtonTex = {"pauseNormal", "pausePressed"};
      ui->brakeButtonTex = {"brakeNormal", "brakePressed"};
      ui->nitrousButton = {"nitroNormal", "nitroPressed"};
      auto group = [&](const char* name) -> qv::GameObject& { return e.createObject(name); };
      ui->pauseMenu = &group("PauseMenu");
      ui->pauseMenu->setActive(false);
      ui->coinIngameCointainer = &group("CoinDisplay");
      ui->distanceInGameContainer = &group("DistanceDisplay");
      ui->NitrousUiParent = &group("NitrousDisplay");
      ui->TutParent = &group("Tutorial");
      // Buttons in a row in front of the UI camera, each with a collider and a renderer.
      float x = -6;
      // Centres are 2 apart and boxes 1.5 wide, so a gap of 0.5 lies between neighbours and a ray
      // at a button's centre meets that button alone.
      auto button = [&](const char* name, qv::GameObject* parent = nullptr) -> qv::Renderer& {
        qv::GameObject& b = e.createObject(name);
        if (parent) b.transform().setParent(&parent->transform(), false);
        b.transform().setPosition({x, 1000, 20});
        x += 2;
        b.addComponent<qv::BoxCollider>().setSize({1.5f, 1.5f, 0.2f});
        // The second mainmenu is stored under mainmenu2, while its object keeps the shared name.
        // Without the suffix the pause menu's button would replace the one the tests press.
        buttons[buttons.count(name) ? name + std::string("2") : std::string(name)] = &b;
        return visible(b);
      };
      ui->brakeRenderer = &button("BrakeButton");
      // As a child of the nitrous group the button is hidden with it, so during a pause the ray
      // cannot reach it.
      ui->nitrousButtonRenderer = &button("NitrousButton", ui->NitrousUiParent.get());
      ui->pauseButtonRenderer = &button("pauseIngame");
      ui->pauseButton = buttons["pauseIngame"];
      qv::Renderer& again = button("PlayAgain");
      qv::Renderer& menu = button("mainmenu");
      qv::Renderer& share = button("fShare");
      qv::Renderer& resume = button("resume", ui->pauseMenu.get());
      qv::Renderer& menu2 = button("mainmenu", ui->pauseMenu.get());
      // This order gives the indices used with menuTex: 0 PlayAgain, 1 mainmenu, 2 fShare, 3
      // resume, 4 the mainmenu inside the pause menu.
      ui->buttonRenders = {&again, &menu, &share, &resume, &menu2};
      qv::GameObject& floor = e.createObject("Decoration");  // hit by the ray, but no button
      floor.transform().setPosition({x + 4, 1000, 20});
      floor.addComponent<qv::BoxCollider>().setSize({1.5f, 1.5f, 0.2f});
      buttons["Decoration"] = &floor;
      gauge(e).gameObject().transform().setParent(&ui->NitrousUiParent->transform(), false);
    });
    frames();
  }

  qv::Vec3 screenOf(const std::string& button) {
    return ui->UICamera->worldToScreenPoint(buttons.at(button)->transform().position());
  }
  void press(const std::string& button) {
    Vec3 p = screenOf(button);
    input().pointerDown(p.x, p.y);
    frames();
  }
  void release(const std::string& button) {
    Vec3 p = screenOf(button);
    input().pointerUp(p.x, p.y);
    frames();
  }
  // The point (2, 2) lies in a corner of the screen where the ray meets no button.
  void releaseOffButtons() {
    input().pointerUp(2, 2);
    frames();
  }
  void click(const std::string& button) {
    press(button);
    release(button);
  }
  static std::string tex(const qv::Ref<qv::Renderer>& r) { return r->material().mainTexture(); }
  std::string menuTex(std::size_t i) { return tex(ui->buttonRenders[i]); }

  UIControl* ui = nullptr;
  std::map<std::string, qv::GameObject*> buttons;
};

// The brake ends with the release wherever the pointer is, unlike the nitrous, which goes on when
// the pointer lifts elsewhere.
TEST_F(ControlsTest, BrakeHeldFromPressUntilAnyRelease) {
  press("BrakeButton");
  EXPECT_TRUE(UIControl::isBrakesOn);
  EXPECT_EQ(tex(ui->brakeRenderer), "brakePressed");
  releaseOffButtons();
  EXPECT_FALSE(UIControl::isBrakesOn);
  EXPECT_EQ(tex(ui->brakeRenderer), "brakeNormal");
}

TEST_F(ControlsTest, EachFingerPressesAndReleasesOnItsOwn) {
  NitrousIndicator::NitrousCount = 80;
  // Finger 1 goes down first, so it is also the primary pointer.
  struct Step {
    int finger;
    bool down;
    const char* button;  // nullptr: off every button
    bool brake, nitrous, paused;
    const char* brakeLook;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"brake and nitrous at once, nitrous let go first",
       {{1, true, "BrakeButton", true, false, false, "brakePressed"},
        {2, true, "NitrousButton", true, true, false, "brakePressed"},
        {2, false, "NitrousButton", true, false, false, "brakePressed"},
        {1, false, nullptr, false, false, false, "brakeNormal"}}},
      {"the second finger brakes; the first lifts elsewhere",
       {{1, true, "NitrousButton", false, true, false, "brakeNormal"},
        {2, true, "BrakeButton", true, true, false, "brakePressed"},
        {1, false, nullptr, true, true, false, "brakePressed"},
        {2, false, nullptr, false, true, false, "brakeNormal"}}},
      {"both on the brake: it holds until the last lifts",
       {{1, true, "BrakeButton", true, false, false, "brakePressed"},
        {2, true, "BrakeButton", true, false, false, "brakePressed"},
        {1, false, nullptr, true, false, false, "brakePressed"},
        {2, false, nullptr, false, false, false, "brakeNormal"}}},
      // Last: the pause menu hides the nitrous button.
      {"brake held while the other thumb taps pause",
       {{1, true, "BrakeButton", true, false, false, "brakePressed"},
        {2, true, "pauseIngame", true, false, false, "brakePressed"},
        {2, false, "pauseIngame", true, false, true, "brakePressed"},
        {1, false, "BrakeButton", false, false, true, "brakeNormal"}}},
  };
  // All cases run in one scene, so each has to end with the fingers up and the brake off. State is
  // checked after every step, because a mix-up between fingers may show only midway.
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const Vec3 p = s.button ? screenOf(s.button) : Vec3{2, 2, 0};
      s.down ? input().touchDown(s.finger, p.x, p.y) : input().touchUp(s.finger, p.x, p.y);
      frames();
      EXPECT_EQ(UIControl::isBrakesOn, s.brake) << c.name << ", step " << i;
      EXPECT_EQ(NitrousIndicator::Static->isNitrousOn, s.nitrous) << c.name << ", step " << i;
      EXPECT_EQ(engine().time().timeScale == 0, s.paused) << c.name << ", step " << i;
      EXPECT_EQ(tex(ui->brakeRenderer), s.brakeLook) << c.name << ", step " << i;
    }
    // Lifting a finger away from the nitrous button leaves the burn on, as in the second case, so
    // it is cleared by hand for the next one.
    NitrousIndicator::Static->isNitrousOn = false;
  }
}

TEST_F(ControlsTest, TheRayReachesFiveHundredUnits) {
  qv::GameObject* b = buttons.at("BrakeButton");
  Vec3 p = b->transform().position();
  for (float depth : {450.0f, 520.0f}) {
    // Same screen point, farther away (the button sits off the axis: 470 and 540 units).
    b->transform().setPosition({p.x * depth / 20, 1000 + (p.y - 1000) * depth / 20, depth});
    // The box grows with the distance: 1.5 units at a depth of 20 look as large as 33.75 at 450 or
    // 39 at 520, so 40 keeps it an easy target. A miss at 520 then comes from the ray's reach and
    // not from a small box.
    b->getComponent<qv::BoxCollider>()->setSize({40, 40, 1});
    frames();
    press("BrakeButton");
    EXPECT_EQ(UIControl::isBrakesOn, depth < 500) << depth;
    EXPECT_EQ(ui->hit.collider.get() != nullptr, depth < 500);
    releaseOffButtons();
  }
}

struct KeyCase {
  const char* key;
  bool brake;  // else nitrous
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.key; }

class ControlKeys : public ControlsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ControlKeys, KeysMirrorTheButtons) {
  const KeyCase& c = GetParam();
  NitrousIndicator::NitrousCount = 50;
  input().keyDown(c.key);
  frames();
  if (c.brake) {
    EXPECT_TRUE(UIControl::isBrakesOn);
    EXPECT_EQ(tex(ui->brakeRenderer), "brakePressed");
  } else {
    EXPECT_TRUE(NitrousIndicator::Static->isNitrousOn);
    EXPECT_EQ(tex(ui->nitrousButtonRenderer), "nitroPressed");
  }
  // The multiplier is read only after ten more frames of burning, while one frame after the key is
  // let go is enough to bring it back to 1.
  frames(10);
  if (!c.brake) {
    EXPECT_FLOAT_EQ(playerCarControl::isDoubleSpeed, 1.5f);
  }
  input().keyUp(c.key);
  frames();
  EXPECT_FALSE(UIControl::isBrakesOn);
  EXPECT_FALSE(NitrousIndicator::Static->isNitrousOn);
  EXPECT_FLOAT_EQ(playerCarControl::isDoubleSpeed, 1.0f);
  EXPECT_EQ(tex(c.brake ? ui->brakeRenderer : ui->nitrousButtonRenderer), c.brake ? "brakeNormal" : "nitroNormal");
  EXPECT_EQ(effectsPlaying(), 0) << "keys make no click";
}

INSTANTIATE_TEST_SUITE_P(Table, ControlKeys,
                         ::testing::Values(KeyCase{"Down", true}, KeyCase{"Space", true}, KeyCase{"Up", false},
                                           KeyCase{"RightControl", false}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(ControlsTest, BrakeAndNitrousTogetherWithTheKeys) {
  NitrousIndicator::NitrousCount = 50;
  input().keyDown("Space");
  input().keyDown("Up");
  frames();
  EXPECT_TRUE(UIControl::isBrakesOn);
  EXPECT_TRUE(NitrousIndicator::Static->isNitrousOn);
}

TEST_F(ControlsTest, NitrousNeedsMoreThanOneUnit) {
  // A count of exactly 1 is refused; the burn needs more than that.
  NitrousIndicator::NitrousCount = 1;
  press("NitrousButton");
  EXPECT_FALSE(NitrousIndicator::Static->isNitrousOn);
  // Asks only that the pressed look is absent, and makes no demand on which texture the button has
  // before its first release.
  EXPECT_NE(tex(ui->nitrousButtonRenderer), "nitroPressed");
  EXPECT_EQ(effectsPlaying(), 1) << "the click still sounds";
  releaseOffButtons();
  input().keyDown("Up");
  frames();
  EXPECT_FALSE(NitrousIndicator::Static->isNitrousOn);
}

TEST_F(ControlsTest, NitrousBurnsUntilReleasedOverItsButton) {
  NitrousIndicator::NitrousCount = 80;
  press("NitrousButton");
  EXPECT_TRUE(NitrousIndicator::Static->isNitrousOn);
  EXPECT_EQ(tex(ui->nitrousButtonRenderer), "nitroPressed");
  releaseOffButtons();
  EXPECT_TRUE(NitrousIndicator::Static->isNitrousOn) << "released elsewhere: still burning";
  // The look follows the finger and not the burn: the button shows its normal texture while the
  // nitrous is still on. Letting go over the button is what stops it, and that takes a second
  // press.
  EXPECT_EQ(tex(ui->nitrousButtonRenderer), "nitroNormal");
  press("NitrousButton");
  release("NitrousButton");
  EXPECT_FALSE(NitrousIndicator::Static->isNitrousOn);
  EXPECT_FLOAT_EQ(playerCarControl::isDoubleSpeed, 1.0f);
}

struct ClickCase {
  const char* button;
  int clicks;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.button; }

class ClickSounds : public ControlsTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickSounds, APressOnAnythingHitClicks) {
  const ClickCase& c = GetParam();
  if (std::string(c.button) == "nothing") {
    input().pointerDown(2, 2);
    frames();
  } else {
    press(c.button);
  }
  // Counts sources still playing; each clip lasts one second, so clicks made in this frame are all
  // still heard. There are two sources, so a count of 2 would also stand for more.
  EXPECT_EQ(effectsPlaying(), c.clicks);
}

// A press on PlayAgain sets off two clicks, one on the brake button a single click. A collider
// that is no button clicks as well, and an empty spot is silent.
INSTANTIATE_TEST_SUITE_P(Table, ClickSounds,
                         ::testing::Values(ClickCase{"BrakeButton", 1}, ClickCase{"PlayAgain", 2},
                                           ClickCase{"Decoration", 1}, ClickCase{"nothing", 0}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(ControlsTest, MenuButtonsShowTheirPressedLookUntilRelease) {
  // Lists the buttonRenders indices each name lights. Both buttons named mainmenu light together,
  // so pressing the visible one also changes index 4, its namesake in the hidden pause menu.
  const std::map<std::string, std::vector<std::size_t>> pressedBy{
      {"PlayAgain", {0}}, {"mainmenu", {1, 4}}, {"fShare", {2}}};
  for (auto& [name, lit] : pressedBy) {
    press(name);
    for (std::size_t i = 0; i < 5; ++i) {
      bool on = std::find(lit.begin(), lit.end(), i) != lit.end();
      EXPECT_EQ(menuTex(i) == "menuPressed", on) << name << " " << i;
    }
    // The pointer lifts away from the button, so the look is restored without replaying or leaving
    // the run.
    releaseOffButtons();
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(menuTex(i), "menuNormal");
  }
  press("pauseIngame");
  EXPECT_EQ(tex(ui->pauseButtonRenderer), "pausePressed");
  releaseOffButtons();
  EXPECT_EQ(tex(ui->pauseButtonRenderer), "pauseNormal");
}

TEST_F(ControlsTest, PauseAndResume) {
  click("pauseIngame");
  EXPECT_EQ(engine().time().timeScale, 0);
  EXPECT_TRUE(ui->pauseMenu->activeSelf());
  for (auto* g : {&ui->coinIngameCointainer, &ui->distanceInGameContainer, &ui->NitrousUiParent, &ui->pauseButton,
                  &ui->TutParent})
    EXPECT_FALSE((*g)->activeSelf()) << (*g)->name();

  // The resume button belongs to the pause menu and can be hit only once that is shown. Time
  // stands still at this point, so the controls have to keep reading input with a time scale of 0.
  press("resume");
  EXPECT_EQ(menuTex(3), "menuPressed");
  release("resume");
  EXPECT_EQ(engine().time().timeScale, 1);
  EXPECT_FALSE(ui->pauseMenu->activeSelf());
  for (auto* g : {&ui->coinIngameCointainer, &ui->distanceInGameContainer, &ui->NitrousUiParent, &ui->pauseButton,
                  &ui->TutParent})
    EXPECT_TRUE((*g)->activeSelf()) << (*g)->name();
}

TEST_F(ControlsTest, PauseWithoutATutorialGroup) {
  ui->TutParent = {};
  click("pauseIngame");
  EXPECT_EQ(engine().time().timeScale, 0);
  click("resume");
  EXPECT_EQ(engine().time().timeScale, 1);
}

TEST_F(ControlsTest, PlayAgainReplaysTheCurrentScene) {
  GamePlayController::isGameEnded = true;
  // The scene name is the same before and after, so only a Ref to the old component, false once
  // that is destroyed, shows that a reload took place.
  qv::Ref<UIControl> before(ui);
  click("PlayAgain");
  EXPECT_FALSE(GamePlayController::isGameEnded);
  EXPECT_EQ(engine().activeScene().name, "highWayGameplay");
  EXPECT_FALSE(before) << "the scene was loaded afresh";
}

TEST_F(ControlsTest, MainMenuLeavesTheRun) {
  click("mainmenu");
  EXPECT_EQ(engine().activeScene().name, "MainMenu");
}

TEST_F(ControlsTest, ShareOnlyWritesALogLine) {
  std::vector<std::string> lines;
  auto previous = qv::setLogSink([&](qv::LogLevel, std::string_view m) { lines.emplace_back(m); });
  click("fShare");
  // The sink captures the local lines, so the earlier one is put back before the checks and before
  // lines goes out of scope.
  qv::setLogSink(std::move(previous));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "fb share post"), lines.end());
  EXPECT_EQ(engine().activeScene().name, "highWayGameplay");
  EXPECT_EQ(engine().time().timeScale, 1);
}

TEST_F(ControlsTest, TheEndOfTheRunHidesTheInRunDisplay) {
  // Shown first, so that its hiding can be seen; a pause menu that was never open would pass by
  // itself.
  ui->pauseMenu->setActive(true);
  // The event is raised directly, with the null sender and arguments that the vehicle uses,
  // because this scene has no vehicle to crash.
  playerCarControl::gameEnded.raise(nullptr, nullptr);
  for (auto* g : {&ui->pauseMenu, &ui->coinIngameCointainer, &ui->distanceInGameContainer, &ui->NitrousUiParent,
                  &ui->pauseButton})
    EXPECT_FALSE((*g)->activeSelf()) << (*g)->name();
  EXPECT_TRUE(ui->TutParent->activeSelf());
}

}  // namespace
}  // namespace qvtest
