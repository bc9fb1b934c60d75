// Key names, keyboard tilt, stick dead zone and the letterbox: the parts of
// desktop input that need no window.
#include "desktop/input_mapping.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace {

// Checks the conversions from SDL's raw input to the engine's units: key codes to names, held keys
// to a tilt, stick counts to a fraction, tilt to gravity, and window points to picture points.
// Each test builds its own values and shares nothing with the others. Only the tilt test carries
// state from one call to the next.
TEST(KeyNames, EverySdlKeyTheGameReadsHasTheEngineSpelling) {
  const std::pair<SDL_Keycode, const char*> cases[] = {{SDLK_UP, "Up"},
                                                       {SDLK_DOWN, "Down"},
                                                       {SDLK_LEFT, "Left"},
                                                       {SDLK_RIGHT, "Right"},
                                                       {SDLK_SPACE, "Space"},
                                                       {SDLK_ESCAPE, "Escape"},
                                                       {SDLK_AC_BACK, "Escape"},
                                                       {SDLK_RCTRL, "RightControl"},
                                                       {SDLK_LCTRL, "LeftControl"},
                                                       {SDLK_p, "P"},
                                                       {SDLK_q, "Q"},
                                                       {SDLK_g, "G"},
                                                       {SDLK_a, "A"},
                                                       {SDLK_z, "Z"},
                                                       {SDLK_0, "Alpha0"},
                                                       {SDLK_9, "Alpha9"},
                                                       {SDLK_F1, "F1"},
                                                       {SDLK_F12, "F12"},
                                                       {SDLK_KP_ENTER, "Return"}};
  for (auto [key, name] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(qv::keyNameFor(key), name);
    // The engine knows the name as given (no "unknown key" at run time).
    EXPECT_EQ(qv::Input::canonicalKey(qv::keyNameFor(key)), name);
  }
  EXPECT_EQ(qv::keyNameFor(SDLK_CAPSLOCK), "");
}

TEST(TiltRamp, EasesTowardsTheHeldSideAndBackToLevel) {
  // One ramp lives through the whole test, so each expected value starts from the one before. The
  // tilt moves 3 units per second: 0.1 s adds 0.3.
  qv::TiltRamp t;
  EXPECT_FLOAT_EQ(t.advance(0.1f), 0);
  t.setRight(true);
  EXPECT_NEAR(t.advance(0.1f), 0.3f, 1e-6);
  EXPECT_NEAR(t.advance(0.1f), 0.6f, 1e-6);
  EXPECT_FLOAT_EQ(t.advance(1.0f), 1);  // never past full tilt
  t.setLeft(true);                      // both held: level
  EXPECT_NEAR(t.advance(0.1f), 0.7f, 1e-6);
  t.setRight(false);
  // Two seconds would allow a move of 6, from 0.7 to -5.3, but the tilt stops at -1.
  EXPECT_FLOAT_EQ(t.advance(2.0f), -1);
  t.setLeft(false);
  EXPECT_NEAR(t.advance(0.2f), -0.4f, 1e-6);
  EXPECT_FLOAT_EQ(t.advance(-5), -0.4f);  // a clock going backwards changes nothing
  // The step could cover 3 and only 0.4 is left, so the ramp must land on level, not swing past
  // it.
  EXPECT_FLOAT_EQ(t.advance(1), 0);
}

TEST(Stick, DeadZoneAtRestAndFullRangeAtTheEdge) {
  EXPECT_FLOAT_EQ(qv::stickValue(0), 0);
  // 3000 / 32767 is about 0.09, inside the dead zone of 0.15.
  EXPECT_FLOAT_EQ(qv::stickValue(3000), 0);
  EXPECT_FLOAT_EQ(qv::stickValue(32767), 1);
  // The negative side has one count more, yet must not read beyond -1.
  EXPECT_FLOAT_EQ(qv::stickValue(-32768), -1);
  // The travel outside the dead zone is stretched to the full range, so half deflection reads 0.35
  // / 0.85, about 0.41, and the value does not jump at the zone's edge.
  EXPECT_NEAR(qv::stickValue(16384), (0.5f - 0.15f) / 0.85f, 1e-3);
}

TEST(Stick, TiltBecomesAGravityReadingOfOneG) {
  for (float t : {-2.0f, -1.0f, -0.5f, 0.0f, 0.3f, 1.0f}) {
    const qv::Vec3 g = qv::tiltToAcceleration(t);
    EXPECT_FLOAT_EQ(g.x, qv::clampf(t, -1, 1));
    // The other axes make up what x leaves: at a tilt of -0.5 they hold about 0.87.
    EXPECT_NEAR(g.length(), 1, 1e-5);
    EXPECT_LE(g.z, 0);
  }
}

TEST(Letterbox, KeepsTheAspectAndMapsWindowPointsIntoThePicture) {
  struct Case {
    int w, h;
    qv::Letterbox want;
  };
  const Case cases[] = {
      {800, 480, {0, 0, 800, 480}},                           // exact: no bar
      {1280, 800, {0, 16, 1280, 768}},                        // taller: bars above and below
      {1000, 480, {100, 0, 800, 480}},                        // wider: bars left and right
      {1600, 960, {0, 0, 1600, 960}},  {0, 0, {0, 0, 1, 1}},  // a collapsed window still has a pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The smaller ratio sets the scale: 1280 x 800 gives min(1.6, 1.67), so 1280 x 768 with the 32
    // spare rows split 16 and 16.
    const auto b = qv::Letterbox::fit(c.w, c.h, 800, 480);
    EXPECT_EQ(b.x, c.want.x);
    EXPECT_EQ(b.y, c.want.y);
    EXPECT_EQ(b.width, c.want.width);
    EXPECT_EQ(b.height, c.want.height);
  }
  const auto b = qv::Letterbox::fit(1280, 800, 800, 480);
  EXPECT_EQ(b.toBottomLeft(0, 16), (qv::Vec2{0, 768}));  // top left of the picture
  EXPECT_EQ(b.toBottomLeft(1280, 784), (qv::Vec2{1280, 0}));
  EXPECT_EQ(b.toTopLeft(640, 400), (qv::Vec2{640, 384}));
  // Row 2 is 14 above the picture; unclamped, the flip would give 782.
  EXPECT_EQ(b.toBottomLeft(640, 2), (qv::Vec2{640, 768}));  // on the bar: the picture's edge
}

}  // namespace
