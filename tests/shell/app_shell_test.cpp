// The app shell: consent at the first start, the host splash view, sign-in, the exit
// prompt with its scaled buttons and cross-promotion pictures, the logo splash and the
// privacy-policy page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/services/desktop_host_activity.h"
#include "platform/services/url_opener.h"
#include "platform/widgets/gui.h"
#include "platform/widgets/gui_system.h"
#include "shell/orvelta_engine.h"
#include "shell/privacy_policy_script.h"
#include "shell/spalsh_screen.h"
#include "support/harness.h"

namespace {

// Starts small scenes around the shell's components and checks what they leave behind: the active
// scene, stored settings, calls recorded by the desktop host, GUI draw commands and opened
// addresses. AppShellTest installs the host before a scene runs, and each test starts the scene
// itself so that it can prepare settings first. The exit prompt hangs on static flags of
// orvelta_engine, so state can pass from one start to the next. The splash, policy page and
// address opener tests stand apart with set-ups of their own.
class AppShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = qv::DesktopHostActivity::install(qv::service<qv::JavaBridge>(), h_.dataDir());
    h_.addScene("startup", [this](qv::Engine& e) {
      qv::GameObject& prompt = e.createObject("PrivacyPolicyPrompt");
      qv::GameObject& o = e.createObject("orvelta_engine");
      shell_ = &o.addComponent<orvelta_engine>();
      shell_->PrivacyPolicyPrompt = &prompt;
      shell_->more_games = "more";
      shell_->download_games = "download";
      shell_->txt_exit = "exit";
      shell_->txt_back = "back";
      shell_->_txt_rateus = "rate";
      shell_->rateUsUrl = "market://details?id=com.games.apps.main";
      shell_->developerPageUrl = "market://search?q=pub:Orvelta";
    });
    h_.addScene("MainMenu", [](qv::Engine& e) { e.createObject("MainMenuPanel"); });
  }

  [[nodiscard]] std::string scene() { return h_.engine().activeScene().name; }
  [[nodiscard]] bool promptActive() {
    qv::GameObject* p = h_.engine().find("PrivacyPolicyPrompt");
    return p && p->activeInHierarchy();
  }
  [[nodiscard]] int hostCalls(std::string_view method) const {
    return static_cast<int>(std::count_if(host_->calls().begin(), host_->calls().end(),
                                          [&](const qv::HostCall& c) { return c.method == method; }));
  }
  qv::GuiSystem& gui() { return h_.engine().get<qv::GuiSystem>(); }
  // The buttons of the last GUI repaint, by texture.
  [[nodiscard]] std::vector<qv::GuiDrawCommand> buttons() {
    std::vector<qv::GuiDrawCommand> out;
    for (const auto& c : gui().drawCommands())
      if (c.kind == qv::GuiDrawCommand::Kind::Button) out.push_back(c);
    return out;
  }
  // The size is set before the step, because the frame drawn in that step is the one whose
  // rectangles are read or clicked.
  void openExitPrompt(float w, float h) {
    gui().setScreenSize(w, h);
    orvelta_engine::is_show_prompt = true;
    h_.step();
  }

  qvtest::Harness h_;
  std::shared_ptr<qv::DesktopHostActivity> host_;
  orvelta_engine* shell_ = nullptr;
};

TEST_F(AppShellTest, FirstStartAsksForConsentAndAcceptingOpensTheMenu) {
  h_.start("startup");
  h_.step(3);
  EXPECT_EQ(scene(), "startup");
  EXPECT_TRUE(promptActive());
  EXPECT_EQ(orvelta_engine::AppID, "7654");

  ASSERT_TRUE(h_.engine().sendMessage(*h_.engine().find("orvelta_engine"), "privacy_ok"));
  // Checked before the next step, since the scene change would take the prompt away anyway.
  EXPECT_FALSE(promptActive());
  EXPECT_EQ(h_.settings().getInt("PrivacyPolicyAccepted"), 1);
  h_.step();
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_NE(h_.engine().find("orvelta_engine"), nullptr) << "the shell survives the scene load";
}

TEST_F(AppShellTest, AnyStoredConsentGoesStraightToTheMenu) {
  // The unary plus turns each lambda into a function pointer, giving the list one element type.
  // The values 0, 1 and a string lead to the same result, so the key's presence decides and not
  // what it holds.
  for (auto store : {+[](qv::SettingsStore& s) { s.setInt("PrivacyPolicyAccepted", 0); },
                     +[](qv::SettingsStore& s) { s.setInt("PrivacyPolicyAccepted", 1); },
                     +[](qv::SettingsStore& s) { s.setString("PrivacyPolicyAccepted", "no"); }}) {
    h_.settings().deleteAll();
    store(h_.settings());
    h_.start("startup");
    h_.step();
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(h_.engine().find("PrivacyPolicyPrompt"), nullptr);
    // The shell outlives scene loads, so it is removed by hand; otherwise the next pass would
    // start with the old one still there.
    if (qv::GameObject* shell = h_.engine().find("orvelta_engine")) h_.engine().destroy(*shell);
    h_.step();
  }
}

TEST_F(AppShellTest, HidesTheSplashViewOnceThreeSecondsAfterTheFirstFrameAcrossTheSceneChange) {
  h_.settings().setInt("PrivacyPolicyAccepted", 1);
  h_.start("startup");
  h_.seconds(2.9f);
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_EQ(hostCalls("hideSplashView"), 0);
  // 2.9 s plus 0.2 s passes the three-second mark, and the ten seconds after it show that the call
  // is not repeated.
  h_.seconds(0.2f);
  EXPECT_EQ(hostCalls("hideSplashView"), 1);
  h_.seconds(10);
  EXPECT_EQ(hostCalls("hideSplashView"), 1);
}

TEST_F(AppShellTest, SignsInOnlyWhenTheHostSaysThePlayerIsNotSignedIn) {
  h_.start("startup");
  EXPECT_FALSE(shell_->is_login);
  EXPECT_EQ(hostCalls("onSignInButtonClicked"), 1);

  // The first start signed the host in, so a reload of the scene should ask isLogin and go no
  // further. Clearing keeps the earlier sign-in out of the counts.
  host_->clearCalls();
  h_.engine().loadScene("startup");
  h_.step();
  EXPECT_EQ(hostCalls("isLogin"), 1);
  EXPECT_EQ(hostCalls("onSignInButtonClicked"), 0);
}

TEST_F(AppShellTest, ExitPromptButtonsAreScaledToTheScreen) {
  h_.start("startup");
  h_.step();
  // Twice the 800 by 480 layout that the click positions in the next test are written in, so the
  // exit button's 494 by 164 stands for 247 by 82 in layout units.
  openExitPrompt(1600, 960);
  const auto b = buttons();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[1].texture, "exit");
  EXPECT_EQ(b[1].rect, (qv::Rect{19, 560, 494, 164}));
  EXPECT_FLOAT_EQ(b[1].tint.a, 255);
  EXPECT_EQ(b[4].rect, (qv::Rect{605, 740, 394, 206}));
}

TEST_F(AppShellTest, ExitPromptButtonsActWhenClicked) {
  h_.start("startup");
  h_.step();
  openExitPrompt(1600, 960);

  // Positions are given in 800 by 480 units and scaled up: 300, 300 becomes 600, 600 on this
  // screen.
  gui().click(1600 * 300 / 800.0f, 960 * 300 / 480.0f);  // rate this game
  h_.step();
  gui().click(1600 * 400 / 800.0f, 960 * 400 / 480.0f);  // more games
  h_.step();
  EXPECT_EQ(h_.engine().get<qv::UrlOpener>().opened(),
            (std::vector<std::string>{"market://details?id=com.games.apps.main", "market://search?q=pub:Orvelta"}));
  EXPECT_TRUE(orvelta_engine::is_show_prompt) << "the store buttons leave the prompt open";

  gui().click(1600 * 600 / 800.0f, 960 * 300 / 480.0f);  // back
  h_.step();
  EXPECT_FALSE(orvelta_engine::is_show_prompt);
  EXPECT_TRUE(orvelta_engine::is_active_menu);
  EXPECT_FALSE(h_.engine().quitRequested());

  // Back closed the prompt, so it has to be opened again before quit can be clicked.
  openExitPrompt(1600, 960);
  gui().click(20, 561);  // the quit button's top left corner
  h_.step();
  EXPECT_TRUE(h_.engine().quitRequested());
}

// Draws the exit prompt once per frame (on the repaint), so that a frame is one drawing.
class PromptOncePerFrame : public qv::Behaviour<PromptOncePerFrame> {
 public:
  orvelta_engine* shell = nullptr;
  std::vector<std::string> pictures;
  void onGUI() override {
    if (qv::Gui::eventType() != qv::GuiEventType::Repaint) return;
    shell->prompt_cp();
    // Relies on prompt_cp drawing the picture last, so that the final command carries its texture.
    pictures.push_back(qv::GuiSystem::current()->drawCommands().back().texture);
  }
};

TEST_F(AppShellTest, CrossPromotionPictureAlternatesThirtyTwentyTwoTwentyNine) {
  h_.start("startup");
  h_.step();
  auto* probe = &h_.engine().createObject("probe").addComponent<PromptOncePerFrame>();
  probe->shell = shell_;
  h_.step(30 + 22 + 29 + 22);
  std::vector<std::pair<std::string, int>> runs;
  // Folds the 103 recorded names into runs: "more" 30 times in a row becomes the pair more, 30. A
  // change of name opens a new run at 0, which the increment makes 1.
  for (const auto& p : probe->pictures) {
    if (runs.empty() || runs.back().first != p) runs.emplace_back(p, 0);
    ++runs.back().second;
  }
  const std::vector<std::pair<std::string, int>> expected{
      {"more", 30}, {"download", 22}, {"more", 29}, {"download", 22}};
  EXPECT_EQ(runs, expected);
}

TEST_F(AppShellTest, PromptUsesItsSkinWhenPresentAndTheDefaultOtherwise) {
  // The pass without a skin must come first, because an added skin stays in the GUI system for the
  // rest of the test.
  for (bool withSkin : {false, true}) {
    if (withSkin) {
      qv::GuiSkin skin;
      skin.name = "New GUISkin";
      gui().addSkin(skin);
    }
    h_.start("startup");
    h_.step();
    openExitPrompt(800, 480);
    EXPECT_EQ(buttons().at(0).skin, withSkin ? "New GUISkin" : "default");
    EXPECT_EQ(orvelta_engine::ads_skin == nullptr, !withSkin);
    // Static, so it would otherwise leave the prompt open for the next start.
    orvelta_engine::is_show_prompt = false;
  }
}

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.addScene("splash", [](qv::Engine& e) {
      qv::GameObject& logo = e.createObject("logo");
      e.createObject("splash").addComponent<SpalshScreen>().logo = &logo;
    });
    h_.addScene("MainMenu", [](qv::Engine&) {});
  }
  qvtest::Harness h_;
};

TEST_F(SplashTest, HandsOverOnlyWhenThePlayerHasBeenHereBefore) {
  struct Case {
    bool firstTimeEntry;
    bool touch;
    const char* expected;
  };
  // The stored key decides alone: with it the menu opens with or without a touch, and without it a
  // touch changes nothing.
  for (const Case c : {Case{false, false, "splash"}, Case{false, true, "splash"}, Case{true, false, "MainMenu"},
                       Case{true, true, "MainMenu"}}) {
    SCOPED_TRACE(testing::Message() << "FirstTimeEntry " << c.firstTimeEntry << ", touch " << c.touch);
    h_.settings().deleteAll();
    if (c.firstTimeEntry) h_.settings().setInt("FirstTimeEntry", 1);
    h_.start("splash");
    h_.step();
    EXPECT_EQ(h_.engine().get<qv::Screen>().sleepTimeout(), qv::Screen::kNeverSleep);
    if (c.touch) {
      h_.engine().get<qv::Input>().pointerDown(10, 10);
      h_.step(2);
      EXPECT_EQ(h_.engine().activeScene().name, c.expected) << "a held touch hands over at once";
      h_.engine().get<qv::Input>().pointerUp(10, 10);
    }
    // With the key stored and no touch, the hand-over has to come by itself within these two
    // seconds.
    h_.seconds(2);
    EXPECT_EQ(h_.engine().activeScene().name, c.expected);
  }
}

TEST(PrivacyPolicyPage, BackKeyOrCloseReturnsToTheMenuPanel) {
  qvtest::Harness h;
  PrivacyPolicyScript* page = nullptr;
  h.addScene("menu", [&](qv::Engine& e) {
    qv::GameObject& policy = e.createObject("PrivacyPolicy");
    qv::GameObject& menu = e.createObject("MainMenuPanel");
    // Inactive at first, so finding it at the end proves that the page switched it on.
    menu.setActive(false);
    page = &e.createObject("script").addComponent<PrivacyPolicyScript>();
    page->PrivacyObject = &policy;
    page->MainMenuObject = &menu;
  });
  h.start("menu");
  h.step();
  h.engine().get<qv::Input>().keyPress("Escape");
  h.step();
  EXPECT_FALSE(h.engine().find("PrivacyPolicy"));
  EXPECT_TRUE(h.engine().find("MainMenuPanel"));
}

// The opener hands the address to xdg-open as one argument: characters a shell
// would act on reach it untouched.
TEST(XdgUrlOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  qvtest::TempDir dir;
  const auto out = dir.path() / "args";
  {
    std::ofstream script(dir.path() / "xdg-open");
    // Writes the argument count and then each argument followed by a bar, so one intact address
    // gives 1, a bar, the address and a bar. Split at its spaces, the address would raise the
    // count.
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << "'\n";
  }
  std::filesystem::permissions(dir.path() / "xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Put in front, so this script is found before an installed xdg-open.
  setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
  const std::string url = "https://example.com/a?b=1;touch $(id) `x` && echo";
  {
    qv::XdgUrlOpener opener;
    opener.open(url);
  }
  setenv("PATH", oldPath.c_str(), 1);
  std::string got;
  // The script runs in another process, so its output is polled for up to 200 times 10 ms, about 2
  // s.
  for (int i = 0; i < 200 && got.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    got = ss.str();
  }
  EXPECT_EQ(got, "1|" + url + "|");
}

}  // namespace
