// The G key in the menu of the window game: each press saves a whole portrait
// picture in the data folder, drawn apart, while the window keeps its shape.
// With QV_SCREENSHOT_DIR set, the pictures are also copied there for a person
// to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/content.h"
#include "desktop_fixture.h"
#include "platform/render/screen.h"
#include "platform/widgets/widget_system.h"

namespace {

using qvtest::countWhere;
using qvtest::pushKey;
using qvtest::Rgb;

class ScreenshotKey : public qvtest::DesktopTest {
 protected:
  void pressG() {
    pushKey(SDL_KEYDOWN, SDLK_g);
    frames(1);
    pushKey(SDL_KEYUP, SDLK_g);
    frames(1);
  }
};

TEST_F(ScreenshotKey, EachPressSavesAWholePortraitPictureInTheDataFolder) {
  if (!openContent([](qv::Engine& e) { registerContent(e); }, "MainMenu")) return;
  frames(90);
  const std::filesystem::path cwd = std::filesystem::current_path();
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const std::string name = "ScreenShot-640X1136-" + std::to_string(n) + ".png";
    pressG();
    const std::filesystem::path file = dir.path() / name;
    ASSERT_TRUE(std::filesystem::exists(file)) << "not in the data folder";
    EXPECT_FALSE(std::filesystem::exists(cwd / name)) << "written in the working folder";
    const qv::Picture p = qv::readPng(file.string());
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 1136);
    if (const char* d = std::getenv("QV_SCREENSHOT_DIR"); d && *d)
      std::filesystem::copy_file(file, std::filesystem::path(d) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    // The whole frame: the menu's panels reach every third of the picture (a
    // frame read back at a size it was not drawn at leaves most of it black).
    for (int third = 0; third < 3; ++third) {
      const int lit = countWhere(p, 0, third * 1136 / 3, 640, (third + 1) * 1136 / 3,
                                 [](Rgb c) { return c.r + c.g + c.b >= 30; });
      EXPECT_GT(lit, 640 * 1136 / 3 / 20) << "third " << third << " from the bottom is black";
    }
  }

  // The window and the game's layout are the landscape ones throughout.
  const qv::Screen& screen = engine().get<qv::Screen>();
  EXPECT_EQ(screen.width(), 800);
  EXPECT_EQ(screen.height(), 480);
  EXPECT_EQ(engine().get<qv::WidgetSystem>().screenSize().y, 480);
  int w = 0, h = 0;
  SDL_GetWindowSize(game->window().handle(), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(game->framePicture(1.0 / 60).width, 800);
}

// The picture named on the command line is the user's own: it goes where the
// program was started, not to the data folder.
TEST(ScreenshotOption, ARelativeFileNameIsInTheWorkingFolder) {
  QV_REQUIRE_DISPLAY();
  qvtest::TempDir dir;
  // The child has none of the test program's leak suppressions, and the GL
  // driver it unloads at exit keeps a few allocations: its leak check is off.
  const std::string cmd = "cd '" + dir.path().string() +
                          "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" + QV_BINARY +
                          "' --data-dir data --scene highWayGameplay --screenshot shot.png --at 0.1 >out.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(qv::readPng((dir.path() / "shot.png").string()).width, 800);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "shot.png"));
}

}  // namespace
