// The whole game in a 1600 x 960 window with its test ads, as a player goes
// through it: the consent prompt, the menu with its banner, the exit prompt,
// an interstitial, a rewarded video and the reward prompt in Japanese and
// Korean. With QV_SCREENSHOT_DIR set, each moment is also saved there as a
// PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "ads/sdk/ad_settings.h"
#include "ads/sdk/local_ad_server.h"
#include "app/settings_factory.h"
#include "content/content.h"
#include "desktop/desktop_vantor_ads_sdk.h"
#include "desktop/png_file.h"
#include "desktop_fixture.h"
#include "platform/core/settings.h"
#include "platform/widgets/gui_system.h"
#include "platform/widgets/label.h"
#include "platform/widgets/widget_system.h"

#if __has_include("shell/orvelta_engine.h") && __has_include("ads/ad_engine.h")
#include "ads/ad_engine.h"
#include "shell/orvelta_engine.h"
#define QV_HAVE_SHELL 1
#endif

namespace {

using qv::DesktopVantorAdsSdk;
using qvtest::countWhere;
using qvtest::pixelAt;
using qvtest::pushKey;
using qvtest::pushMouse;
using qvtest::Rgb;

#ifdef QV_HAVE_SHELL

class GameAdScreens : public qvtest::DesktopTest {
 protected:
  static constexpr int kW = 1600, kH = 960;

  bool openGame() {
    server = std::make_unique<qv::LocalAdServer>();
    EXPECT_TRUE(qv::setAdServerBase(server->base()));
    qv::DesktopConfig c = hiddenWindow();
    c.window.width = kW;
    c.window.height = kH;
    qv::DesktopHooks hooks;
    const std::filesystem::path data = dir.path();
    hooks.configure = [data](qv::Engine& e) { e.set<qv::SettingsStore>(qv::openGameSettings(data)); };
    hooks.content = [](qv::Engine& e) { registerContent(e); };
    if (!start(std::move(c), std::move(hooks))) return false;
    sdk = dynamic_cast<DesktopVantorAdsSdk*>(engine().find<qv::VantorAdsSdk>());
    EXPECT_NE(sdk, nullptr);
    return sdk != nullptr;
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  void until(const std::function<bool()>& done, double limit, const char* what) {
    for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) frames(1);
    ASSERT_TRUE(done()) << what << " within " << limit << " s";
  }
  void back() {
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    frames(1);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    frames(1);
  }
  // The picture of the next frame, kept under `name` when asked to.
  qv::Picture shot(const char* name) {
    qv::Picture p = game->framePicture(1.0 / 60);
    if (const char* d = std::getenv("QV_SCREENSHOT_DIR"); d && *d) {
      EXPECT_TRUE(qv::writePng(std::string(d) + "/" + name + ".png", p));
    }
    return p;
  }
  bool active(const char* name) {
    qv::GameObject* o = engine().find(name);
    return o && o->activeInHierarchy();
  }
  std::string labelText(const char* path) {
    qv::GameObject* prompt = engine().find("VideoAddCongoPrompt");
    if (!prompt) return "(no prompt)";
    qv::Transform* t = prompt->transform().find(path);
    auto* l = t ? t->gameObject().getComponent<qv::Label>() : nullptr;
    return l ? l->text : "(no label)";
  }

  qv::Rect labelRect(const char* path) {
    qv::GameObject* prompt = engine().find("VideoAddCongoPrompt");
    qv::Transform* t = prompt ? prompt->transform().find(path) : nullptr;
    auto* l = t ? t->gameObject().getComponent<qv::Label>() : nullptr;
    return l ? l->screenRect() : qv::Rect{};
  }

  std::unique_ptr<qv::LocalAdServer> server;
  DesktopVantorAdsSdk* sdk = nullptr;
};

TEST_F(GameAdScreens, APlayerSeesTheTestAdsAroundTheMenus) {
  if (!openGame()) return;
  seconds(1);
  EXPECT_TRUE(active("PrivacyPolicyPrompt"));
  shot("01-consent");
  ASSERT_TRUE(engine().get<qv::WidgetSystem>().clickButton("privacyAcceptBtn"));
  until([&] { return engine().activeScene().name == "MainMenu"; }, 2, "the main menu");
  until([&] { return sdk->isInitialized(); }, 30, "Vantor Ads initialised");
  seconds(1);

  // The banner shows at the second request after initialisation: the exit
  // prompt's back button asks for it each time it closes.
  for (int round = 0; round < 2; ++round) {
    back();
    ASSERT_TRUE(orvelta_engine::is_show_prompt);
    if (round == 0) {
      const qv::Picture exit = shot("03-exit-prompt");
      // The quit button, scaled from 800 x 480: x 19..513, y 560..724.
      bool found = false;
      for (const auto& cmd : engine().get<qv::GuiSystem>().drawCommands())
        if (cmd.rect == qv::Rect{19, 560, 494, 164}) found = true;
      EXPECT_TRUE(found) << "no GUI control at the quit button's place";
      // Across the middle of the quit button, from the panel's gold frame inwards: the
      // frame, then clear panel, then the button's white rim starting in one step.
      const int row = kH - 1 - 642;
      int rim = -1;
      for (int x = 16; x < 200 && rim < 0; ++x) {
        const Rgb c = pixelAt(exit, x, row);
        if (c.r > 230 && c.g > 230 && c.b > 230) rim = x;
      }
      ASSERT_GT(rim, 0) << "no white rim on the quit button";
      EXPECT_GE(rim, 19 + 16) << "the button's face touches the edge of its rectangle";
      EXPECT_LE(countWhere(exit, 16, row, rim - 2, row + 1, [](Rgb c) { return c.r + c.g + c.b > 200; }), 0)
          << "something light between the frame and the button";
      const Rgb before = pixelAt(exit, rim - 2, row);
      EXPECT_LT(before.r + before.g + before.b, 200) << "a soft, stretched edge: " << qvtest::show(before);
    }
    // The back button's centre: (543.5 + 123.5, 280 + 41) on 800 x 480.
    click(1334, 642);
    ASSERT_FALSE(orvelta_engine::is_show_prompt);
    seconds(0.5);
  }
  ASSERT_TRUE(sdk->bannerVisible());
  const qv::Rect b = sdk->bannerRect();
  EXPECT_EQ(b, (qv::Rect{480, 860, 640, 100}));
  const qv::Picture menu = shot("02-menu-banner");
  EXPECT_GT(countWhere(menu, 500, 10, 1100, 90, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 210; }), 20000)
      << "no light banner strip at the bottom centre";

  // An interstitial, as after a run.
  ASSERT_NE(AdEngine::_instance.get(), nullptr);
  AdEngine::_instance.get()->fullAd();
  until([&] { return sdk->view() == DesktopVantorAdsSdk::View::Interstitial; }, 20, "the interstitial");
  seconds(1);
  shot("04-interstitial");
  const qv::Rect close = sdk->closeRect();
  click(static_cast<int>(close.x + close.width / 2), static_cast<int>(close.y + close.height / 2));
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::Interstitial) << "closed before 3 s";
  seconds(2.5);
  shot("05-interstitial-closable");
  click(static_cast<int>(close.x + close.width / 2), static_cast<int>(close.y + close.height / 2));
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::None);
  seconds(1);
  shot("05b-after-interstitial");
  ASSERT_FALSE(orvelta_engine::is_show_prompt) << "the close reached the menu";

  // Rewarded videos for the reward prompt, in Japanese and then in Korean.
  qv::SettingsStore& settings = qv::service<qv::SettingsStore>();
  struct Language {
    const char* key;
    const char* headline;
    const char* file;
  };
  for (const Language& l :
       {Language{"japenese", "報酬！", "07-reward-japanese"}, Language{"korean", "보상!", "08-reward-korean"}}) {
    settings.setString("language_select", l.key);
    ASSERT_TRUE(engine().get<qv::WidgetSystem>().clickButton("AdCoButton"));
    until([&] { return sdk->view() == DesktopVantorAdsSdk::View::Rewarded; }, 20, "the rewarded video");
    seconds(2);
    if (std::string(l.key) == "japenese") shot("06-rewarded");
    until([&] { return active("VideoAddCongoPrompt"); }, 6, "the reward prompt");
    seconds(0.5);
    EXPECT_EQ(labelText("videoBg/lbl"), l.headline);
    const qv::Picture prompt = shot(l.file);
    // The headline's glyphs are drawn: light pixels inside its label (picture rows run bottom up).
    const qv::Rect r = labelRect("videoBg/lbl");
    const int lit = countWhere(prompt, static_cast<int>(r.x), kH - static_cast<int>(r.y + r.height),
                               static_cast<int>(r.x + r.width), kH - static_cast<int>(r.y),
                               [](Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; });
    EXPECT_GT(lit, 150) << l.key;
    ASSERT_TRUE(engine().get<qv::WidgetSystem>().clickButton("okBtn"));
    seconds(0.5);
  }
}

#endif

}  // namespace
