// The browser's key codes and motion readings as the engine reads them.
#include "web/browser_input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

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
  const char* what;
  Vec3 sensor;  // m/s^2, the device's own axes
  int angle;
  Vec3 expected;  // g, the screen's axes
};

class BrowserMotion : public testing::TestWithParam<MotionCase> {};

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

}  // namespace
}  // namespace qv
