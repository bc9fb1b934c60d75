// The main menu and the level choice in the real menu scene: release-only
// buttons, host calls, the exit prompt flag, and the scene loaded after a choice.
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include "core/vantor_analytics.h"
#include "menu_scene_fixture.h"
#include "menus/level_selection.h"
#include "platform/services/analytics.h"
#include "platform/sound/audio_source.h"
#include "platform/widgets/scroll_bar.h"
#include "platform/widgets/widget_system.h"
#include "shell/orvelta_engine.h"

namespace {

// Drives the real menu scene with pointer and keys and checks what each input changes: active
// panels, button textures, recorded host calls, analytics events and the scene that loads. down()
// and up() are used apart where a test must tell the press from the release, and click() joins
// them and waits for the slide-in. Static values such as levelSelection::levelName outlive a scene
// load, and some tests rely on that. clicking() asks the sources on the sound controller, which
// must be active, because object() throws otherwise.
class Menu : public qvtest::MenuSceneTest {
 public:
  // Whether an effect sound is playing on the sound controller's sources.
  bool clicking() {
    for (auto* src : object("SoundController").getComponents<qv::AudioSource>())
      if (src->isPlaying()) return true;
    return false;
  }
};
using qv::HostCall;

TEST_F(Menu, OnlyTheButtonUnderTheReleaseActs) {
  start(0);
  // Press on "Play", release over nothing: the look clears, the menu stays.
  down("Play");
  EXPECT_TRUE(clicking());
  EXPECT_EQ(look("Play"), "menuButtonPressed");
  upAt(kEmpty);
  EXPECT_EQ(look("Play"), "menuButton");
  EXPECT_TRUE(active("MainMenuPanel"));
  EXPECT_FALSE(active("CarSelectionPanel"));

  // Press on nothing, release over "share": the share goes out, and no click
  // was played for the press that hit nothing.
  settle();
  downAt(kEmpty);
  // The settle above gives the click of the first press 1.2 seconds to end; without it the old
  // sound could still be playing here.
  EXPECT_FALSE(clicking());
  up("share");
  EXPECT_FALSE(clicking());
  // Stops the test before the index below when no call was recorded.
  ASSERT_EQ(host->calls().size(), 1u);
  EXPECT_EQ(host->calls()[0].method, "ShareOption");

  // "Store" and "Quit" get the pressed look and no action.
  for (const char* name : {"Store", "Quit"}) {
    down(name);
    up(name);
    EXPECT_TRUE(active("MainMenuPanel")) << name;
  }
  EXPECT_EQ(look("policy"), "menuButton");
  // Still the one share call, so neither "Store" nor "Quit" reached the host.
  EXPECT_EQ(host->calls().size(), 1u);
}

TEST_F(Menu, ShareTextCarriesTheFriendLinkAndTheGameNumber) {
  start(0);
  click("share");
  const std::vector<HostCall> expected{
      {"ShareOption",
       {std::string(" check it out 'Quorvane' -https://www.quorvane.example/links/friendlink.aspx?id=7654")}}};
  // Comparing the whole list also fails on an extra call, and the text must match to the
  // character, leading space included.
  EXPECT_EQ(host->calls(), expected);
  EXPECT_TRUE(active("MainMenuPanel"));
}

TEST_F(Menu, LeaderboardSignsInFirstAndShowsTheBoardOnceSignedIn) {
  start(0);
  click("score");
  const std::vector<HostCall> first{{"isLogin", {}}, {"onSignInButtonClicked", {}}};
  EXPECT_EQ(host->calls(), first);
  // The first click only asked for the login state and started the sign-in. This one finds the
  // player signed in and goes on to the board, which adds two calls to the same list.
  click("score");  // the desktop host signs in at once
  const std::vector<HostCall> both{
      {"isLogin", {}}, {"onSignInButtonClicked", {}}, {"isLogin", {}}, {"onShowLeaderboardsRequested", {}}};
  EXPECT_EQ(host->calls(), both);
}

TEST_F(Menu, BackKeyRaisesTheExitPromptAndReleasesAreIgnoredMeanwhile) {
  start(0);
  key("Escape");
  EXPECT_TRUE(orvelta_engine::is_show_prompt);
  down("Play");
  up("Play");
  settle();
  EXPECT_TRUE(active("MainMenuPanel"));
  // A release that is handled puts the texture back to "menuButton", so the pressed look shows
  // that this one was dropped entirely.
  EXPECT_EQ(look("Play"), "menuButtonPressed");  // the press still shows
  key("Escape");
  // A second press leaves the flag raised; the key does not toggle it.
  EXPECT_TRUE(orvelta_engine::is_show_prompt);
}

TEST_F(Menu, PolicyAndAboutPagesOpenAndTheBackKeyReturns) {
  start(0);
  // The bar is moved off zero first, so the 0 read below proves a reset. It is reached through the
  // MainMenu field because its page is still closed and object() finds active objects only.
  qv::engine().findObjectOfType<MainMenu>()->ResetScrollBar->getComponent<qv::ScrollBar>()->setValue(0.7f);
  click("policy");
  ASSERT_TRUE(active("PrivacyPolicyPage"));
  EXPECT_FALSE(active("MainMenuPanel"));
  EXPECT_EQ(object("PolicyScrollBar").getComponent<qv::ScrollBar>()->value(), 0.0f);
  key("Escape");
  EXPECT_TRUE(active("MainMenuPanel"));
  EXPECT_FALSE(active("PrivacyPolicyPage"));
  settle();
  click("policy");
  ASSERT_TRUE(active("PrivacyPolicyPage"));
  ASSERT_TRUE(qv::engine().get<qv::WidgetSystem>().clickButton("PolicyClose")) << "a mouse can leave it too";
  EXPECT_TRUE(active("MainMenuPanel"));
  EXPECT_FALSE(active("PrivacyPolicyPage"));
  settle();
  click("about");
  ASSERT_TRUE(active("AboutPanel"));
  key("Escape");
  EXPECT_TRUE(active("MainMenuPanel"));
  EXPECT_FALSE(active("AboutPanel"));
}

struct Level {
  const char* button;
  const char* scene;
};
class LevelChoice : public qvtest::MenuSceneTest, public ::testing::WithParamInterface<Level> {};

TEST_P(LevelChoice, StoresTheSceneAndLoadsItOneSecondLater) {
  start(0);
  click("Play");
  click("play");
  ASSERT_TRUE(active("LevelSelectionPanel"));
  // click() would settle for 1.2 seconds and run past the one-second delay, so the press and the
  // release are sent separately.
  down(GetParam().button);
  up(GetParam().button);
  EXPECT_EQ(levelSelection::levelName, GetParam().scene);
  EXPECT_TRUE(active("LoadingPanel"));
  EXPECT_FALSE(active("LevelSelectionPanel"));
  // The two waits bracket the delay: at 0.9 seconds the menu is still the active scene, at 1.1 the
  // chosen one is.
  h.seconds(0.9f);
  EXPECT_EQ(h.engine().activeScene().name, "MainMenu");
  h.seconds(0.2f);
  EXPECT_EQ(h.engine().activeScene().name, GetParam().scene);
  EXPECT_EQ(levelSelection::levelName, GetParam().scene);
}
INSTANTIATE_TEST_SUITE_P(Roads, LevelChoice,
                         ::testing::Values(Level{"highway", "highWayGameplay"}, Level{"city", "cityGameplay"}));

TEST_F(Menu, LevelPicturesPunchOnThePressAndTheChoiceWaitsForTheRelease) {
  start(0);
  click("Play");
  click("play");
  // Copied by value, so it keeps the scale from before the punch.
  const qv::Vec3 rest = object("Sunny").transform().localScale();
  down("Sunny");
  h.seconds(0.1f);
  EXPECT_NE(object("Sunny").transform().localScale().x, rest.x);
  // levelName is static, so this also requires that no choice from an earlier test is left in it.
  EXPECT_TRUE(levelSelection::levelName.empty());
  // The press was on "Sunny", yet the release over "city" decides the level.
  up("city");
  EXPECT_EQ(levelSelection::levelName, "cityGameplay");
}

TEST_F(Menu, LevelBackActsOnThePress) {
  start(0);
  click("Play");
  click("play");
  // No release follows, so the panel change below can come only from the press.
  down("BACK");
  EXPECT_TRUE(active("CarSelectionPanel"));
  EXPECT_FALSE(active("LevelSelectionPanel"));
  settle();
  key("Escape");  // from the vehicle selection, back to the main menu
  EXPECT_TRUE(active("MainMenuPanel"));
  EXPECT_TRUE(active("CrossPromo"));
}

TEST_F(Menu, EverySceneLoadIsReportedOnceWithItsTimeSinceTheLoad) {
  start(0);
  auto* analytics = dynamic_cast<qv::RecordingAnalytics*>(h.engine().find<qv::Analytics>());
  ASSERT_NE(analytics, nullptr);
  EXPECT_TRUE(analytics->performanceReporting());
  for (const char* scene : {"highWayGameplay", "MainMenu", "cityGameplay", "MainMenu"}) {
    h.engine().loadScene(scene);
    h.step(3);
  }
  std::vector<std::string> changes;
  int starts = 0;
  for (const auto& e : analytics->events()) {
    if (e.name == qv::Analytics::kGameStart) ++starts;
    if (e.name != "Scene Change") continue;
    ASSERT_EQ(e.params.size(), 2u);
    EXPECT_EQ(e.params[0].first, "Scene Name");
    EXPECT_EQ(e.params[1].first, "time_elapsed");
    // The menu has already run for over a second, so a time counted from the start of the game
    // would fail here.
    EXPECT_NEAR(std::get<float>(e.params[1].second), 0.0f, 0.02f);
    changes.push_back(std::get<std::string>(e.params[0].second));
  }
  EXPECT_EQ(starts, 1);
  // Four loads give four entries. The first menu, opened by start(), is not among them, and it is
  // the game start that is counted once.
  EXPECT_EQ(changes, (std::vector<std::string>{"highWayGameplay", "MainMenu", "cityGameplay", "MainMenu"}));
  EXPECT_NE(Vantor_Analytics::instance.get(), nullptr);
}

TEST_F(Menu, AdCallbacksCarryTheirTextUnchanged) {
  start(0);
  auto* a = Vantor_Analytics::instance.get();
  ASSERT_NE(a, nullptr);
  a->Vantor_Ads_ANDROID("ca-app-pub-1/2 Banner Loaded ");
  // The reference form of dynamic_cast throws if another analytics service is installed, so the
  // test cannot go on with a wrong object.
  auto& events = dynamic_cast<qv::RecordingAnalytics&>(qv::service<qv::Analytics>()).events();
  const qv::AnalyticsEvent expected{"Vantor Ads Callback",
                                    {{"AdUnitID_ANDROID", std::string("ca-app-pub-1/2 Banner Loaded ")}}};
  EXPECT_EQ(events.back(), expected);
}

}  // namespace
