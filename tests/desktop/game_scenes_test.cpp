// The game's two driving scenes as a player sees them in the window: the road
// at the bottom of the picture, the vehicle in view, the distance on the
// heads-up display, and after the crash the end-of-run panel.
#include <gtest/gtest.h>

#include <set>

#include "content/content.h"
#include "desktop_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"

#if __has_include("run/game_play_controller.h")
#include "run/game_play_controller.h"
#define QV_HAVE_RUN 1
#endif

namespace {

using qvtest::countWhere;
using qvtest::pixelAt;
using qvtest::Rgb;
using qvtest::show;

bool grey(Rgb c) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 16 && c.r > 25 && c.r < 110; }

struct Moment {
  const char* scene;
  double seconds;
};

class GameScenes : public qvtest::DesktopTest, public ::testing::WithParamInterface<Moment> {
 protected:
  void SetUp() override {
    qvtest::DesktopTest::SetUp();
    if (IsSkipped()) return;
#ifndef QV_HAVE_RUN
    GTEST_SKIP() << "the driving run is not part of this build";
#endif
  }
  bool openScene(const char* scene) {
    qv::Engine probe;
    registerContent(probe);
    if (!probe.scenes().resolve(scene)) {
      skipped_ = true;
      return false;
    }
    return openContent([](qv::Engine& e) { registerContent(e); }, scene);
  }
  bool skipped_ = false;
};

#ifdef QV_HAVE_RUN
void expectDriving(qv::Engine& engine, const qv::Picture& p) {
  std::set<int> colours;
  for (std::size_t i = 0; i < p.pixels.size(); i += 4 * 53)
    colours.insert(p.pixels[i] << 16 | p.pixels[i + 1] << 8 | p.pixels[i + 2]);
  EXPECT_GT(colours.size(), 200u) << "the picture is nearly blank";

  // The road under the camera: asphalt across the bottom centre (lane paint
  // may run through it).
  EXPECT_GT(countWhere(p, 250, 0, 550, 12, grey), 1500) << show(pixelAt(p, 400, 4));

  // The player's vehicle stands out from the road where the camera puts it.
  qv::GameObject* player = engine.findWithTag("Player");
  ASSERT_NE(player, nullptr);
  const qv::Vec3 s = qv::Camera::main()->worldToScreenPoint(player->transform().position());
  ASSERT_GT(s.z, 0);
  ASSERT_TRUE(s.x > 0 && s.x < 800 && s.y > 0 && s.y < 480) << s.x << ", " << s.y;
  const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
  EXPECT_GT(countWhere(p, x - 25, y - 5, x + 25, y + 40, [](Rgb c) { return !grey(c); }), 400);

  // The distance, in metres, in light glyphs at the top of the picture.
  qv::GameObject* distance = engine.find("distanceText");
  ASSERT_NE(distance, nullptr);
  EXPECT_NE(distance->getComponent<qv::TextMesh>()->text.find(" m"), std::string::npos);
  EXPECT_GT(countWhere(p, 300, 400, 500, 480, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }), 60);
}

void expectEndPanel(qv::Engine& engine, const qv::Picture& p) {
  qv::GameObject* panel = engine.find("gameEndMenu");
  ASSERT_NE(panel, nullptr) << "the end-of-run menu is not showing";
  // The panel's dark blue fills the middle; its title is yellow, and so are its buttons.
  EXPECT_GT(countWhere(p, 250, 150, 550, 330, [](Rgb c) { return c.b >= c.r + 12 && c.r < 90; }), 15000);
  EXPECT_GT(countWhere(p, 250, 320, 550, 420, [](Rgb c) { return c.r > 200 && c.g > 160 && c.b < 120; }), 300);
  EXPECT_GT(countWhere(p, 150, 80, 650, 160, [](Rgb c) { return c.r > 200 && c.g > 100 && c.b < 90; }), 3000);
}

// At 2 s the run is on; by 10 s a driver who does not steer may have met the
// traffic, and then the picture is the end of the run.
TEST_P(GameScenes, ThePictureIsADrivingGame) {
  const Moment m = GetParam();
  if (!openScene(m.scene)) {
    if (skipped_) GTEST_SKIP() << "the content has no scene " << m.scene;
    return;
  }
  for (int i = 0; i < static_cast<int>(m.seconds * 60) - 1; ++i) game->frame(1.0 / 60);
  const qv::Picture p = game->framePicture(1.0 / 60);
  ASSERT_EQ(p.width, 800);
  if (!GamePlayController::isGameEnded)
    expectDriving(engine(), p);
  else
    expectEndPanel(engine(), p);
}

INSTANTIATE_TEST_SUITE_P(Runs, GameScenes,
                         ::testing::Values(Moment{"highWayGameplay", 2}, Moment{"highWayGameplay", 10},
                                           Moment{"cityGameplay", 2}, Moment{"cityGameplay", 10}),
                         [](const auto& info) {
                           return std::string(info.param.scene) + "At" +
                                  std::to_string(static_cast<int>(info.param.seconds)) + "s";
                         });

class GameCrash : public GameScenes {};

// Nobody steers: the vehicle meets the traffic, and the end-of-run panel
// comes up over the road with its title and buttons.
TEST_P(GameCrash, TheEndOfRunPanelComesUp) {
  const Moment m = GetParam();
  if (!openScene(m.scene)) {
    if (skipped_) GTEST_SKIP() << "the content has no scene " << m.scene;
    return;
  }
  for (int i = 0; i < 60 * 120 && !GamePlayController::isGameEnded; ++i) game->frame(1.0 / 60);
  ASSERT_TRUE(GamePlayController::isGameEnded) << "no crash within two minutes";
  // The count-up and the buttons' slide take a few seconds.
  for (int i = 0; i < 60 * 4; ++i) game->frame(1.0 / 60);
  expectEndPanel(engine(), game->framePicture(1.0 / 60));
}

INSTANTIATE_TEST_SUITE_P(Runs, GameCrash, ::testing::Values(Moment{"highWayGameplay", 0}, Moment{"cityGameplay", 0}),
                         [](const auto& info) { return std::string(info.param.scene); });
#endif

}  // namespace
