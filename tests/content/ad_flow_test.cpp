// The game as built, with the test-mode ad networks: the banner after start-up, a
// rewarded video from the menu's offer button, and the apology when none can be had.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "ads/ad_engine.h"
#include "ads/sdk/ad_services.h"
#include "ads/sdk/ad_settings.h"
#include "ads/sdk/vantor_ads_sdk.h"
#include "content/content.h"
#include "platform/core/engine.h"
#include "platform/services/analytics.h"
#include "platform/services/desktop_host_activity.h"
#include "platform/widgets/label.h"
#include "platform/widgets/widget_system.h"
#include "shell/ad_co_video_ad_calling.h"
#include "support/harness.h"
#include "support/loopback_server.h"

namespace {

// SetUp brings the game from a local ad server to a running menu with its ad lists loaded, so each
// test starts where a player could press the offer button.
class AdFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ad server: Vantor Ads (network 3) first for every format.
    for (auto [path, body] : {std::pair{qv::kBannerConfigPath, "3"}, std::pair{qv::kInterstitialConfigPath, "3~1"},
                              std::pair{qv::kRewardedConfigPath, "3"}, std::pair{qv::kStartupProbePath, "ok"}}) {
      // The handler keeps its own string, since it is called long after this loop has ended.
      auto reply = [body = std::string(body)](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "text/plain");
      };
      // Both methods get the same answer, so the tests do not depend on how a list is requested.
      server_.get(std::string(path), reply);
      server_.post(std::string(path), reply);
    }
    server_.start();
    // The address needs the port of the running server, and must be set before the engine starts
    // asking for lists.
    ASSERT_TRUE(qv::setAdServerBase("http://127.0.0.1:" + std::to_string(server_.port())));
    host_ = qv::DesktopHostActivity::install(qv::service<qv::JavaBridge>(), h_.dataDir());
    h_.engine().set<qv::Analytics>(std::make_unique<qv::RecordingAnalytics>());
    qv::installAdServices(h_.engine());
    registerContent(h_.engine());
    // Consent is stored before the start, because the start-up scene moves on to the menu only
    // with it.
    h_.settings().setInt("PrivacyPolicyAccepted", 1);
    h_.engine().start(0);
    h_.step();
    ASSERT_EQ(h_.engine().activeScene().name, "MainMenu");
    // Frames until the three lists have come back (the server answers in real time).
    AdEngine* ads = AdEngine::_instance.get();
    ASSERT_NE(ads, nullptr);
    // Ends as soon as all three lists have entries. The cap of 2000 passes, each sleeping at least
    // 1 ms, allows two seconds or more before the test gives up.
    for (int i = 0;
         i < 2000 && (ads->bannerPriority.empty() || ads->fulladPriority.empty() || ads->videoadPriority.empty());
         ++i) {
      h_.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(ads->videoadPriority.empty());
    h_.seconds(1);
  }
  // A cast to a reference throws if another SDK is installed, so a wrong set-up fails at once.
  qv::TestVantorAdsSdk& sdk() { return dynamic_cast<qv::TestVantorAdsSdk&>(qv::vantorAdsSdk()); }
  bool click(const char* name) { return h_.engine().get<qv::WidgetSystem>().clickButton(name); }
  // An object that is found must carry a Label; only a missing one gives "<hidden>".
  [[nodiscard]] std::string label(const char* name) {
    qv::GameObject* o = h_.engine().find(name);
    return o ? o->getComponent<qv::Label>()->text : "<hidden>";
  }

  // Members are destroyed in reverse order, so the server outlives the engine that talks to it.
  qvtest::LoopbackServer server_;
  qvtest::Harness h_;
  std::shared_ptr<qv::DesktopHostActivity> host_;
};

TEST_F(AdFlowTest, RewardedVideoFromTheOfferButtonIsClaimedIntoItsCounter) {
  ASSERT_TRUE(AdCoVideoAdCalling::is_reward_btn) << "the ad engine shows the offer once it runs";
  ASSERT_TRUE(click("AdCoButton"));
  h_.seconds(1);
  EXPECT_EQ(label("videoAmount"), "1");
  ASSERT_TRUE(click("okBtn"));
  // The store and the menu's counter change with the claim: both read 1 after okBtn.
  EXPECT_EQ(h_.settings().getInt("Total_money"), 1);
  EXPECT_EQ(label("homeCoinsLbl"), "1");
  EXPECT_EQ(h_.engine().find("VideoAddCongoPrompt"), nullptr);
}

TEST_F(AdFlowTest, NoVideoToHaveShowsTheApology) {
  // Scripted before the click, so that the request made by the button already meets the failure.
  sdk().script("rewarded", "fail");
  ASSERT_TRUE(click("AdCoButton"));
  h_.seconds(1);
  EXPECT_NE(h_.engine().find("SorryPrompt"), nullptr);
  EXPECT_EQ(h_.engine().find("LoadingPrompt"), nullptr);
  EXPECT_FALSE(AdEngine::startappReward);
}

TEST_F(AdFlowTest, TheBannerShowsFromTheSecondRequestOn) {
  h_.engine().find("AdEngine")->getComponent<AdEngine>()->UnHideAds();
  // Frames pass between the two requests, so they do not fall into the same one.
  h_.step(2);
  h_.engine().find("AdEngine")->getComponent<AdEngine>()->UnHideAds();
  EXPECT_TRUE(sdk().bannerVisible());
}

}  // namespace
