// The menus in an 800 x 480 window as a player clicks through them with the
// mouse: the daily bonus, the main menu, the about and privacy pages, the
// vehicle shop with a locked vehicle, the free-coins offer, the purchase
// confirmation, the level choice and the loading panel, then a highway run
// with its pause menu and its end-of-run panel. Each picture must show its
// panel's title where the panel puts it; with QV_SCREENSHOT_DIR set, each is
// also saved there as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "content/content.h"
#include "desktop/png_file.h"
#include "desktop_fixture.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "platform/widgets/label.h"
#include "platform/widgets/widget_system.h"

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
// What a step waits for.
struct Cond {
  enum Kind { Shown, Hidden, Scene, RunOver } kind;
  const char* name = "";
};
Cond shown(const char* n) { return {Cond::Shown, n}; }
Cond hidden(const char* n) { return {Cond::Hidden, n}; }
Cond scene(const char* n) { return {Cond::Scene, n}; }
Cond runOver() { return {Cond::RunOver}; }

// A caption the step's picture must show: a 3D text, or a widget label.
struct Seen {
  const char* name;
  int minLit = 60;
  bool label = false;
};
Seen text(const char* n, int minLit = 60) { return {n, minLit}; }
Seen label(const char* n, int minLit = 60) { return {n, minLit, true}; }

struct Step {
  const char* what;
  // Clicks, Taps: a mouse press on a 3D button or a widget button; Browses: clicks the
  // 3D button (at most 6 times, 0.6 s apart) until the step's conditions hold.
  enum Act { Waits, Clicks, Taps, GoesBack, Presses, Browses } act;
  const char* target;
  std::vector<Cond> until;  // all hold within `limit` seconds
  double limit;
  double settle;  // seconds after that, before the picture
  const char* shot = nullptr;
  std::vector<Seen> seen = {};
};

const Step kWalkthrough[] = {
    {"the menu opening", Step::Waits, "", {}, 0, 1.5},
    {"a first launch: the daily bonus comes up over the menu", Step::Waits, "", {shown("DailyBonusPanel")}, 3, 0,
     "01-daily-bonus", {label("DailyBonusTitle"), label("labelBonus"), label("BonusOkLabel", 20)}},
    {"the bonus taken: the main menu", Step::Taps, "BonusOk", {hidden("DailyBonusPanel")}, 1, 1, "02-main-menu",
     {text("Title"), text("PlayLabel", 20), text("StoreLabel", 20), text("aboutLabel", 20), text("QuitLabel", 20),
      text("scoreLabel", 20), text("policyLabel", 20), text("coinsTxt", 15)}},
    {"the about page", Step::Clicks, "about", {shown("AboutPanel")}, 2, 1, "03-about",
     {text("AboutTitle"), text("AboutText")}},
    {"the menu after the about page", Step::GoesBack, "", {shown("MainMenuPanel")}, 2, 1},
    {"the privacy-policy page", Step::Clicks, "policy", {shown("PrivacyPolicyPage")}, 2, 0.5, "04-privacy-policy",
     {label("PolicyText"), label("PolicyCloseLabel", 20)}},
    {"the menu after the privacy page", Step::Taps, "PolicyClose", {shown("MainMenuPanel")}, 2, 1},
    {"the vehicle selection", Step::Clicks, "Play", {shown("CarSelectionPanel")}, 2, 1.2, "05-vehicle-first",
     {text("headingText"), text("carPriceDisplayText", 20), text("playLabel", 20)}},
    {"a locked vehicle: its price and the buy button", Step::Browses, "next", {shown("buycar")}, 0, 0,
     "06-vehicle-locked",
     {text("headingText"), text("carPriceDisplayText", 20), text("buycarLabel", 20), text("wwqLabel", 20)}},
    {"too few coins: the free-coins panel", Step::Clicks, "buycar", {shown("InAPPMenu")}, 2, 1.2, "07-free-coins",
     {text("FreeCoinsTitle"), text("DownloadLabel", 20), text("BACKLabel", 20)}},
    {"the shop again", Step::Clicks, "BACK", {shown("CarSelectionPanel"), hidden("InAPPMenu")}, 2, 1},
    {"coins enough", Step::Presses, "P", {}, 0, 0.2},
    {"the purchase confirmation", Step::Clicks, "buycar", {shown("BuyPopUp")}, 2, 1.2, "08-buy-confirmation",
     {text("BuyQuestion"), text("costText", 20), text("YESLabel", 20), text("NOLabel", 20)}},
    {"the confirmation closing", Step::Clicks, "NO", {hidden("BuyPopUp")}, 2, 1},
    {"an owned vehicle again", Step::Browses, "previous", {shown("play")}, 0, 0},
    {"the level choice", Step::Clicks, "play", {shown("LevelSelectionPanel")}, 2, 1.2, "09-level-choice",
     {text("LevelTitle"), text("highwayLabel", 20), text("cityLabel", 20)}},
    {"the loading panel", Step::Clicks, "highway", {shown("LoadingPanel")}, 2, 0.3, "10-loading",
     {text("LoadingLabel")}},
    {"the highway", Step::Waits, "", {scene("highWayGameplay")}, 5, 1.5},
    {"the pause menu", Step::Clicks, "pauseIngame", {shown("pauseMenu")}, 2, 0.5, "11-pause", {text("pausedTitle")}},
    {"the run again", Step::Clicks, "resume", {hidden("pauseMenu")}, 2, 0},
    // The count-up, then the two buttons slide in, the second 0.6 s after the first.
    {"the crash and the end of the run", Step::Waits, "", {runOver()}, 120, 5.5, "12-end-of-run",
     {text("endTitle"), text("endCoinsLabel", 20), text("endDistanceLabel", 20), text("PlayAgainLabel", 20),
      text("mainmenuLabel", 20)}},
    {"the menu after the run", Step::Clicks, "mainmenu", {scene("MainMenu")}, 5, 0},
};

TEST_F(MenuScreens, APlayerClicksThroughTheMenusIntoARunAndBack) {
  if (!openContent([](qv::Engine& e) { registerContent(e); }, "MainMenu")) return;
  auto holds = [&](const Cond& c) {
    switch (c.kind) {
      case Cond::Shown: return active(c.name);
      case Cond::Hidden: return !active(c.name);
      case Cond::Scene: return engine().activeScene().name == c.name;
      case Cond::RunOver: return GamePlayController::isGameEnded;
    }
    return false;
  };
  for (const Step& s : kWalkthrough) {
    SCOPED_TRACE(s.what);
    auto done = [&] { return std::all_of(s.until.begin(), s.until.end(), holds); };
    switch (s.act) {
      case Step::Waits: break;
      case Step::Clicks: click(s.target); break;
      case Step::Taps: ASSERT_TRUE(engine().get<qv::WidgetSystem>().clickButton(s.target)) << s.target; break;
      case Step::GoesBack: back(); break;
      case Step::Presses: key(s.target); break;
      case Step::Browses:
        for (int i = 0; i < 6 && !done(); ++i) {
          click(s.target);
          seconds(0.6);
        }
        ASSERT_TRUE(done()) << "not within 6 clicks of " << s.target;
        break;
    }
    until(done, s.limit, s.what);
    if (HasFatalFailure()) return;
    seconds(s.settle);
    if (!s.shot) continue;
    const qv::Picture p = shot(s.shot);
    for (const Seen& c : s.seen) c.label ? expectLabel(p, c.name, c.minLit) : expectText(p, c.name, c.minLit);
  }
}
#endif

}  // namespace
