// The menus in an 800 x 480 window as a player clicks through them with the
// mouse: the daily bonus, the main menu, the about and privacy pages, the
// vehicle shop with a locked vehicle, the free-coins offer, the purchase
// confirmation, the level choice and the loading panel, then a highway run
// with its pause menu and its end-of-run panel. Each picture must show its
// panel's title where the panel puts it; with QV_SCREENSHOT_DIR set, each is
// also saved there as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "content/content.h"
#include "desktop/png_file.h"
#include "desktop_fixture.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/label.h"
#include "platform/settings.h"
#include "platform/text_mesh.h"
#include "platform/widget_system.h"

#if __has_include("run/game_play_controller.h")
#include "run/game_play_controller.h"
#define QV_HAVE_RUN 1
#endif

namespace {

using qvtest::countWhere;
using qvtest::pixelAt;
using qvtest::pushKey;
using qvtest::pushMouse;
using qvtest::Rgb;

constexpr int kW = 800, kH = 480;

int colours(const qv::Picture& p) {
  std::set<int> seen;
  for (std::size_t i = 0; i < p.pixels.size(); i += 4 * 37)
    seen.insert(p.pixels[i] << 16 | p.pixels[i + 1] << 8 | p.pixels[i + 2]);
  return static_cast<int>(seen.size());
}

class MenuScreens : public qvtest::DesktopTest {
 protected:
  void SetUp() override {
    qvtest::DesktopTest::SetUp();
    if (IsSkipped()) return;
#ifndef QV_HAVE_RUN
    GTEST_SKIP() << "the driving run is not part of this build";
#endif
  }

  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  void until(const std::function<bool()>& done, double limit, const char* what) {
    for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) frames(1);
    ASSERT_TRUE(done()) << what << " within " << limit << " s";
  }
  bool active(const char* name) {
    qv::GameObject* o = engine().find(name);
    return o && o->activeInHierarchy();
  }
  qv::GameObject& object(const char* name) {
    qv::GameObject* o = engine().find(name);
    if (!o) throw std::runtime_error(std::string("no active object named ") + name);
    return *o;
  }
  // Where the UI camera shows an object, bottom up as the picture's rows run.
  qv::Vec2 screenOf(const char* name) {
    auto* cam = object("UICamera").getComponent<qv::Camera>();
    const qv::Vec3 p = cam->worldToScreenPoint(object(name).transform().position());
    return {p.x, p.y};
  }
  // A mouse press and release on a 3D button, through the window's events.
  void click(const char* name) {
    const qv::Vec2 s = screenOf(name);
    const int x = static_cast<int>(s.x), y = kH - static_cast<int>(s.y);
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    frames(1);
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
    frames(1);
  }
  void back() {
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    frames(1);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    frames(1);
  }
  void key(const char* k) {
    engine().get<qv::Input>().keyDown(k);
    frames(1);
    engine().get<qv::Input>().keyUp(k);
    frames(1);
  }
  qv::Picture shot(const char* name) {
    qv::Picture p = game->framePicture(1.0 / 60);
    if (const char* d = std::getenv("QV_SCREENSHOT_DIR"); d && *d) {
      EXPECT_TRUE(qv::writePng(std::string(d) + "/" + name + ".png", p));
    }
    EXPECT_EQ(p.width, kW);
    EXPECT_GT(colours(p), 12) << name << ": the picture is nearly blank";
    return p;
  }
  // The glyphs of a 3D text: pixels of its own colour around where it stands.
  void expectText(const qv::Picture& p, const char* name, int minLit = 60) {
    auto* t = object(name).getComponent<qv::TextMesh>();
    ASSERT_NE(t, nullptr) << name;
    const qv::Vec2 s = screenOf(name);
    const Rgb want{static_cast<int>(t->color.r * 255), static_cast<int>(t->color.g * 255),
                   static_cast<int>(t->color.b * 255)};
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    EXPECT_GT(countWhere(p, x - 160, y - 18, x + 160, y + 18, [&](Rgb c) { return qvtest::near(c, want, 50); }), minLit)
        << name << " \"" << t->text << "\" is not drawn at (" << x << ", " << y << ")";
  }
  // The same for a widget label, whose rect runs top down.
  void expectLabel(const qv::Picture& p, const char* name, int minLit = 60) {
    auto* l = object(name).getComponent<qv::Label>();
    ASSERT_NE(l, nullptr) << name;
    const qv::Rect r = l->screenRect();
    EXPECT_GT(
        countWhere(p, static_cast<int>(r.x), kH - static_cast<int>(r.y + r.height), static_cast<int>(r.x + r.width),
                   kH - static_cast<int>(r.y), [](Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }),
        minLit)
        << name << " \"" << l->text << "\" is not drawn";
  }
};

#ifdef QV_HAVE_RUN
TEST_F(MenuScreens, APlayerClicksThroughTheMenusIntoARunAndBack) {
  if (!openContent([](qv::Engine& e) { registerContent(e); }, "MainMenu")) return;
  seconds(1.5);

  // A first launch: the daily bonus comes up over the menu.
  until([&] { return active("DailyBonusPanel"); }, 3, "the daily bonus");
  qv::Picture p = shot("01-daily-bonus");
  expectLabel(p, "DailyBonusTitle");
  expectLabel(p, "labelBonus");
  expectLabel(p, "BonusOkLabel", 20);
  ASSERT_TRUE(engine().get<qv::WidgetSystem>().clickButton("BonusOk"));
  seconds(1);
  ASSERT_FALSE(active("DailyBonusPanel"));

  p = shot("02-main-menu");
  expectText(p, "Title");
  for (const char* caption : {"PlayLabel", "StoreLabel", "aboutLabel", "QuitLabel", "scoreLabel", "policyLabel"})
    expectText(p, caption, 20);
  expectText(p, "coinsTxt", 15);

  click("about");
  until([&] { return active("AboutPanel"); }, 2, "the about page");
  seconds(1);
  p = shot("03-about");
  expectText(p, "AboutTitle");
  expectText(p, "AboutText");
  back();
  until([&] { return active("MainMenuPanel"); }, 2, "the menu after the about page");
  seconds(1);

  click("policy");
  until([&] { return active("PrivacyPolicyPage"); }, 2, "the privacy-policy page");
  seconds(0.5);
  p = shot("04-privacy-policy");
  expectLabel(p, "PolicyText");
  expectLabel(p, "PolicyCloseLabel", 20);
  ASSERT_TRUE(engine().get<qv::WidgetSystem>().clickButton("PolicyClose"));
  until([&] { return active("MainMenuPanel"); }, 2, "the menu after the privacy page");
  seconds(1);

  click("Play");
  until([&] { return active("CarSelectionPanel"); }, 2, "the vehicle selection");
  seconds(1.2);
  p = shot("05-vehicle-first");
  expectText(p, "headingText");
  expectText(p, "carPriceDisplayText", 20);
  expectText(p, "playLabel", 20);

  // Browse to a locked vehicle: its price and the buy button show.
  for (int i = 0; i < 6 && !active("buycar"); ++i) {
    click("next");
    seconds(0.6);
  }
  ASSERT_TRUE(active("buycar")) << "no locked vehicle";
  p = shot("06-vehicle-locked");
  expectText(p, "headingText");
  expectText(p, "carPriceDisplayText", 20);
  expectText(p, "buycarLabel", 20);
  expectText(p, "wwqLabel", 20);

  // Too few coins: the free-coins offer.
  click("buycar");
  until([&] { return active("InAPPMenu"); }, 2, "the free-coins panel");
  seconds(1.2);
  p = shot("07-free-coins");
  expectText(p, "FreeCoinsTitle");
  expectText(p, "DownloadLabel", 20);
  expectText(p, "BACKLabel", 20);
  click("BACK");
  until([&] { return active("CarSelectionPanel") && !active("InAPPMenu"); }, 2, "the shop again");
  seconds(1);

  // Enough coins: the confirmation.
  key("P");
  seconds(0.2);
  click("buycar");
  until([&] { return active("BuyPopUp"); }, 2, "the purchase confirmation");
  seconds(1.2);
  p = shot("08-buy-confirmation");
  expectText(p, "BuyQuestion");
  expectText(p, "costText", 20);
  expectText(p, "YESLabel", 20);
  expectText(p, "NOLabel", 20);
  click("NO");
  until([&] { return !active("BuyPopUp"); }, 2, "the confirmation closing");
  seconds(1);
  for (int i = 0; i < 6 && !active("play"); ++i) {
    click("previous");
    seconds(0.6);
  }

  click("play");
  until([&] { return active("LevelSelectionPanel"); }, 2, "the level choice");
  seconds(1.2);
  p = shot("09-level-choice");
  expectText(p, "LevelTitle");
  expectText(p, "highwayLabel", 20);
  expectText(p, "cityLabel", 20);

  click("highway");
  until([&] { return active("LoadingPanel"); }, 2, "the loading panel");
  seconds(0.3);
  p = shot("10-loading");
  expectText(p, "LoadingLabel");

  until([&] { return engine().activeScene().name == "highWayGameplay"; }, 5, "the highway");
  seconds(1.5);
  click("pauseIngame");
  until([&] { return active("pauseMenu"); }, 2, "the pause menu");
  seconds(0.5);
  p = shot("11-pause");
  expectText(p, "pausedTitle");
  click("resume");
  until([&] { return !active("pauseMenu"); }, 2, "the run again");

  until([&] { return GamePlayController::isGameEnded; }, 120, "the crash");
  // The count-up, then the two buttons slide in, the second 0.6 s after the first.
  seconds(5.5);
  p = shot("12-end-of-run");
  expectText(p, "endTitle");
  expectText(p, "endCoinsLabel", 20);
  expectText(p, "endDistanceLabel", 20);
  expectText(p, "PlayAgainLabel", 20);
  expectText(p, "mainmenuLabel", 20);
  click("mainmenu");
  until([&] { return engine().activeScene().name == "MainMenu"; }, 5, "the menu after the run");
}
#endif

}  // namespace
