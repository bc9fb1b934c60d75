// The browser's key codes, motion readings and pointers as the engine reads them.
#include "web/browser_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qv {
namespace {

// Checks the browser input layer in three parts: key codes are translated to the engine's names,
// motion readings are turned into the screen's axes, and pointer events are routed to the game,
// the overlay view or the leaderboards. The first two are plain tables of input and expected
// output. The pointer part replays scripted steps through a PointerRoutes and compares what a
// recording sink saw after each one. An unknown or malformed code gives an empty name, as with
// "KeyAB" or the lower-case "Keya".
TEST(BrowserKeys, PhysicalKeysGetTheWindowGamesNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"ArrowUp", "Up"},           {"ArrowDown", "Down"},     {"Space", "Space"},
      {"ControlRight", "RightControl"}, {"Escape", "Escape"}, {"BrowserBack", "Escape"},
      {"KeyA", "A"},               {"KeyZ", "Z"},             {"Digit0", "Alpha0"},
      {"F11", "F11"},              {"NumpadEnter", "Return"}, {"KeyAB", ""},
      {"Keya", ""},                {"Digit", ""},             {"", ""},
      {"MediaPlayPause", ""},
  };
  for (auto [code, name] : cases) EXPECT_EQ(keyNameForCode(code), name) << code;
}

struct MotionCase {
  // Also becomes the test's name suffix, so it may hold only letters, digits and underscores.
  const char* what;
  Vec3 sensor;  // m/s^2, the device's own axes
  int angle;
  Vec3 expected;  // g, the screen's axes
};

class BrowserMotion : public testing::TestWithParam<MotionCase> {};

// The result is in g with the sign flipped: flat and face up, the sensor reads +kG on z and the
// engine gets -1. At angle 90 the device's y feeds the screen's x, so a reading of half kG gives
// 0.5; at 270 the same reading gives -0.5, and -90 must behave like 270.
TEST_P(BrowserMotion, ReadsInTheShownScreensFrame) {
  const MotionCase& c = GetParam();
  const Vec3 g = motionToAcceleration(c.sensor, c.angle);
  EXPECT_NEAR(g.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(g.y, c.expected.y, 1e-5f);
  EXPECT_NEAR(g.z, c.expected.z, 1e-5f);
}

constexpr float kG = 9.80665f;
// Landscape to the left (angle 90): the device's top edge is the screen's
// left, so lowering the screen's right edge lowers the device's bottom edge,
// where gravity's reaction reads +y.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserMotion,
    testing::Values(MotionCase{"FlatFaceUp", {0, 0, kG}, 0, {0, 0, -1}},
                    MotionCase{"PortraitRightEdgeDown", {-kG * 0.5f, 0, kG * 0.866f}, 0, {0.5f, 0, -0.866f}},
                    MotionCase{"LandscapeLeftRightEdgeDown", {0, kG * 0.5f, kG * 0.866f}, 90, {0.5f, 0, -0.866f}},
                    MotionCase{"LandscapeRightMirrorsIt", {0, kG * 0.5f, kG * 0.866f}, 270, {-0.5f, 0, -0.866f}},
                    MotionCase{"UpsideDown", {-kG * 0.5f, 0, kG * 0.866f}, 180, {-0.5f, 0, -0.866f}},
                    MotionCase{"NegativeAngle", {0, kG * 0.5f, kG * 0.866f}, -90, {-0.5f, 0, -0.866f}}),
    [](const auto& info) { return std::string(info.param.what); });

// What reached the game and the view, one word an event: "down 1" for the
// game's touch 1, "view down" for the view, "hide" for the leaderboards.
struct Seen final : InputSink, OverlayView {
  std::vector<std::string> log;
  // A step sets these before its event and they last until a later step changes them, so one
  // finger can go down under one state and lift under another.
  bool viewShown = false, takes = false, covers = false, leaderboards = false;

  void touchDown(int id, float, float) override { log.push_back("down " + std::to_string(id)); }
  void touchUp(int id, float, float) override { log.push_back("up " + std::to_string(id)); }
  void touchMove(int id, float, float) override { log.push_back("move " + std::to_string(id)); }
  // Logged so that a primary-pointer call would show up as an unexpected word; no case expects
  // one.
  void pointerDown(float, float) override { log.push_back("primary down"); }
  void pointerUp(float, float) override { log.push_back("primary up"); }
  void pointerMove(float, float) override {}
  void mouseButtonDown(int, float, float) override {}
  void mouseButtonUp(int, float, float) override {}
  void keyDown(std::string_view) override {}
  void keyUp(std::string_view) override {}
  void setAcceleration(Vec3) override {}

  [[nodiscard]] std::vector<OverlayPiece> overlayPieces() const override { return {}; }
  bool overlayPointer(bool down, Vec2) override {
    log.push_back(down ? "view down" : "view up");
    // False lets the press through to the game as well, which gives "view down, down 3".
    return takes;
  }
  bool overlayKey(std::string_view, bool) override { return false; }
  [[nodiscard]] bool overlayCoversAll() const override { return covers; }
};

TEST(BrowserPointers, EachGoesWhereItWentDown) {
  constexpr auto D = PointerPhase::Down, U = PointerPhase::Up, M = PointerPhase::Move, C = PointerPhase::Cancel;
  enum Change { None, ViewShown, ViewTakes, ViewCovers, ViewGone, Leaderboards, LetGo };
  // One event with the state change that precedes it. Several words in the expected text are
  // joined by ", " in the order they were logged.
  struct Step {
    Change change;  // made before the event
    PointerPhase phase;
    int id;
    const char* seen;  // what the event reached, "" for nothing
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a second finger's tap leaves the first finger's press held",
       {{None, D, 1, "down 1"},
        {None, D, 2, "down 2"},
        {None, U, 2, "up 2"},
        {None, M, 1, "move 1"},
        {None, U, 1, "up 1"}}},
      {"the second finger lifts after the first",
       {{None, D, 1, "down 1"},
        {None, D, 2, "down 2"},
        {None, U, 1, "up 1"},
        {None, M, 2, "move 2"},
        {None, C, 2, "up 2"}}},
      {"a press on the view is the view's; the game's finger still lifts in the game",
       {{None, D, 1, "down 1"},
        {ViewTakes, D, 2, "view down"},
        {None, M, 2, ""},
        {None, U, 2, "view up"},
        {None, U, 1, "up 1"}}},
      {"a press the view lets through is the game's, and so is its release",
       {{ViewShown, D, 3, "view down, down 3"}, {None, U, 3, "up 3"}}},
      {"a finger the view took lifts nowhere once the view has gone",
       {{ViewTakes, D, 3, "view down"}, {ViewGone, U, 3, ""}, {None, D, 3, "down 3"}, {None, U, 3, "up 3"}}},
      {"a view over everything takes every press", {{ViewCovers, D, 4, "view down"}, {None, U, 4, "view up"}}},
      {"a press while the leaderboards show closes them when it lifts",
       {{None, D, 1, "down 1"},
        {Leaderboards, D, 5, ""},
        {None, M, 5, ""},
        {None, U, 5, "hide"},
        {None, U, 1, "up 1"}}},
      {"a finger pressed twice, one never pressed, one let go of with everything",
       {{None, D, 6, "down 6"},
        {None, D, 6, ""},
        {None, U, 9, ""},
        {None, C, 6, "up 6"},
        {None, U, 6, ""},
        {None, D, 7, "down 7"},
        {LetGo, M, 7, ""},
        {None, U, 7, ""}}},
  };
  for (const Case& c : cases) {
    Seen seen;
    PointerRoutes routes(seen);
    // Asked afresh through the callback, so the view can disappear between a finger's press and
    // its release.
    routes.overlayView = [&]() -> OverlayView* { return seen.viewShown ? &seen : nullptr; };
    routes.leaderboardsShown = [&] { return seen.leaderboards; };
    // Only logs and leaves the leaderboards flag set, so in that case finger 1 lifts while they
    // still count as shown, and its release must reach the game where it went down.
    routes.hideLeaderboards = [&] { seen.log.push_back("hide"); };
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      switch (s.change) {
        case None:
          break;
        case ViewShown:
          seen.viewShown = true;
          break;
        case ViewTakes:
          // The view has to be shown as well as willing, since the callback hands out a null view
          // otherwise.
          seen.viewShown = seen.takes = true;
          break;
        case ViewCovers:
          // The takes flag stays false here, so the game's silence comes from the view covering
          // everything and not from overlayPointer's answer.
          seen.viewShown = seen.covers = true;
          break;
        case ViewGone:
          seen.viewShown = seen.takes = seen.covers = false;
          // A finger the view had taken now has nowhere to lift, yet its id must be freed: the
          // next press of 3 is an ordinary "down 3".
          break;
        case Leaderboards:
          seen.leaderboards = true;
          break;
        case LetGo:
          routes.clear();
          break;
      }
      // Clearing after the change and before the event means that only the event's own effects are
      // compared; anything clear() sends in a LetGo step is left out.
      seen.log.clear();
      routes.handle(s.phase, s.id, {10, 20}, {10, 460});
      std::string got;
      for (const std::string& w : seen.log) got += (got.empty() ? "" : ", ") + w;
      EXPECT_EQ(got, s.seen) << c.name << ", step " << i;
    }
    // Every script ends with all its fingers lifted or let go, so a route still held here would be
    // a leaked press.
    EXPECT_EQ(routes.held(), 0u) << c.name;
  }
}

}  // namespace
}  // namespace qv
