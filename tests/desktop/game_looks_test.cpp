// The driving scenes as the README shows them: the highway with nitrous
// burning, and the city at dusk. What can be judged without eyes is checked:
// the fog and the sky meet at the horizon, the flame and the speed streaks are
// drawn while nitrous burns, the lit windows and street lamps shine at dusk.
// With QV_SCREENSHOT_DIR set the pictures are saved there ("highway.png",
// "city.png"); docs/ holds the ones the README shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/content.h"
#include "desktop/png_file.h"
#include "desktop_fixture.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

#if __has_include("run/game_play_controller.h")
#include "run/game_play_controller.h"
#include "run/nitrous_indicator.h"
#define QV_HAVE_RUN 1
#endif

namespace {

using qvtest::countWhere;
using qvtest::pixelAt;
using qvtest::Rgb;

class GameLooks : public qvtest::DesktopTest {
 protected:
  void SetUp() override {
    qvtest::DesktopTest::SetUp();
    if (IsSkipped()) return;
#ifndef QV_HAVE_RUN
    GTEST_SKIP() << "the driving run is not part of this build";
#endif
  }
  qv::Picture shot(const char* name) {
    qv::Picture p = game->framePicture(1.0 / 60);
    if (const char* d = std::getenv("QV_SCREENSHOT_DIR"); d && *d) {
      EXPECT_TRUE(qv::writePng(std::string(d) + "/" + name + ".png", p));
    }
    return p;
  }
  // Where the level ground meets the sky on screen, in picture rows from the
  // bottom: a point far ahead along the road at the camera's height.
  int horizonRow() {
    qv::Camera* cam = qv::Camera::main();
    const qv::Vec3 eye = cam->gameObject().transform().position();
    const qv::Vec3 p = cam->worldToScreenPoint({eye.x, 0, eye.z + cam->farClipPlane * 0.98f});
    return static_cast<int>(p.y);
  }
};

Rgb rgb(qv::Color c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

#ifdef QV_HAVE_RUN
TEST_F(GameLooks, TheHighwayFadesIntoItsSkyAndNitrousBurnsWithStreaks) {
  if (!openContent([](qv::Engine& e) { registerContent(e); }, "highWayGameplay")) return;
  frames(200);  // past the tilt hint
  ASSERT_FALSE(GamePlayController::isGameEnded) << "crashed before the picture";
  NitrousIndicator::NitrousCount = 100;
  engine().get<qv::Input>().keyDown("Up");
  frames(40);
  const qv::Picture p = shot("highway");
  engine().get<qv::Input>().keyUp("Up");

  // The fog's colour is the horizon's: just above the horizon the sky is it,
  // and the road's far end just below has faded into it.
  qv::Camera* cam = qv::Camera::main();
  const Rgb fog = rgb(cam->backgroundColor);
  const int y = horizonRow();
  ASSERT_GT(y, 40);
  ASSERT_LT(y, 440);
  // Looked at over the road's vanishing point, where the road at the far
  // plane meets the sky (a few pixels either side: traffic far ahead may
  // stand on one of them).
  auto fogged = [&](Rgb c) { return qvtest::near(c, fog, 24); };
  EXPECT_GE(countWhere(p, 392, y + 3, 408, y + 4, fogged), 12) << qvtest::show(pixelAt(p, 400, y + 3));
  EXPECT_GE(countWhere(p, 392, y, 408, y + 1, fogged), 12) << qvtest::show(pixelAt(p, 400, y));
  // Above the haze the sky deepens towards the zenith.
  const Rgb top = pixelAt(p, 400, 470);
  EXPECT_LT(top.r, fog.r - 20) << qvtest::show(top);

  // The flames and the streaks run while nitrous burns.
  int flames = 0, streaks = 0;
  engine().forEachObject([&](qv::GameObject& o) {
    if (auto* ps = o.getComponent<qv::ParticleSystem>(); ps && o.activeInHierarchy()) {
      if (o.name().rfind("flame", 0) == 0) flames += static_cast<int>(ps->particleCount());
      if (o.name() == "speedStreaks") streaks += static_cast<int>(ps->particleCount());
    }
  });
  EXPECT_GT(flames, 10);
  EXPECT_GT(streaks, 10);
}

TEST_F(GameLooks, TheCityAtDuskHasLitWindowsAndLamps) {
  if (!openContent([](qv::Engine& e) { registerContent(e); }, "cityGameplay")) return;
  frames(200);
  const qv::Picture p = shot("city");
  // Dusk: a dark scene in which warm windows and lamps shine at full strength.
  const int bright = countWhere(p, 0, 0, 800, 480, [](Rgb c) { return c.r > 230 && c.g > 170; });
  const int dark = countWhere(p, 0, 0, 800, 480, [](Rgb c) { return c.r + c.g + c.b < 150; });
  EXPECT_GT(bright, 1500);
  EXPECT_GT(dark, 800 * 480 / 4);
}
#endif

}  // namespace
