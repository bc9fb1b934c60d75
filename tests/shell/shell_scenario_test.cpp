// The whole shell under the headless runner, as a QA script drives it: consent, the
// banner, the exit prompt on the back key, a rewarded video claimed from the menu, and
// the apology when no video can be had.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/sdk/ad_settings.h"
#include "app/scenario_runner.h"
#include "support/loopback_server.h"
#include "support/runner_fixture.h"

namespace {

namespace fs = std::filesystem;

class ShellScenarioTest : public qvtest::RunnerFixture {
 protected:
  void SetUp() override {
    options.seed = 5;
    options.screenWidth = 1600;
    options.screenHeight = 960;
  }
  // The Vantor Ads calls of a dump, as "call arg arg".
  static std::vector<std::string> vantorCalls(const nlohmann::json& d) {
    std::vector<std::string> out;
    for (const auto& c : d["ads"]) {
      if (c["network"] != "vantor") continue;
      std::string line = c["call"];
      for (const auto& a : c["args"]) line += " " + a.get<std::string>();
      out.push_back(line);
    }
    return out;
  }
  static int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
  // Consent, the bonus, the highway, then a dump every second until `until`. Nobody steers,
  // so the run ends in the traffic; when is up to the traffic, and the dumps find it.
  static std::string driveIntoTheTraffic(int until) {
    std::string text =
        "0 ui-click privacyAcceptBtn\n"
        "1 ui-click BonusOk\n"
        "2 tap Play\n"
        "4 tap play\n"
        "6 tap highway\n";
    for (int t = 8; t <= until; ++t) text += std::to_string(t) + " dump\n";
    return text;
  }
  static std::vector<nlohmann::json>::const_iterator firstCrash(const std::vector<nlohmann::json>& d) {
    return std::find_if(d.begin(), d.end(), [](const nlohmann::json& j) { return j["state"]["isGameEnded"]; });
  }
};

TEST_F(ShellScenarioTest, ConsentOnceThenTheMenuWithItsExitPromptAndBanner) {
  ASSERT_EQ(run("1 dump\n"
                "1.1 ui-click privacyAcceptBtn\n"
                "4 dump\n"),
            qv::kExitOk)
      << err.str();
  auto d = dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0]["scene"], "startUp");
  EXPECT_FALSE(d[0]["settings"].contains("PrivacyPolicyAccepted"));
  EXPECT_EQ(d[1]["scene"], "MainMenu");
  EXPECT_EQ(d[1]["settings"]["PrivacyPolicyAccepted"], 1);
  int hides = 0;
  for (const auto& c : d[1]["host"]) hides += c["method"] == "hideSplashView";
  EXPECT_EQ(hides, 1) << "3 s after the first frame, across the scene change";

  // The next start goes straight to the menu; the back key opens the exit prompt and
  // hides the banner, the prompt's back button (x 1087..1581, y 560..724) closes it.
  ASSERT_EQ(run("0.1 dump\n"
                "1 back\n"
                "1.5 dump\n"
                "2 gui-click 1300 600\n"
                "2.5 dump\n"),
            qv::kExitOk)
      << err.str();
  d = dumps();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]["scene"], "MainMenu");
  EXPECT_TRUE(d[1]["state"]["is_show_prompt"]);
  EXPECT_FALSE(d[2]["state"]["is_show_prompt"]);
  const auto calls = vantorCalls(d[2]);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "initialize 4471902 test per-placement") << "the first ShowBanner only initialises";
  EXPECT_GE(count(calls, "banner-show Banner_Android") + count(calls, "banner-load Banner_Android"), 1);
}

TEST_F(ShellScenarioTest, ARewardedVideoFromTheMenuIsClaimedInTheStoredLanguage) {
  ASSERT_EQ(run("0 ui-click privacyAcceptBtn\n"
                "0.5 ads vantor rewarded complete\n"
                "3 ui-click AdCoButton\n"
                "5 dump\n"
                "5.1 ui-click okBtn\n"
                "5.5 dump\n"),
            qv::kExitOk)
      << err.str();
  const auto d = dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0]["texts"]["videoAmount"], "1");
  EXPECT_EQ(d[0]["texts"]["lbl"], "Rewards!");
  EXPECT_EQ(d[1]["settings"]["Total_money"], 1);
  EXPECT_FALSE(d[1]["texts"].contains("videoAmount")) << "the prompt closes on the claim";
}

TEST_F(ShellScenarioTest, NoVideoToBeHadShowsTheApology) {
  for (const char* cause : {"0.5 ads vantor rewarded fail\n", "0.5 network off\n"}) {
    SCOPED_TRACE(cause);
    ASSERT_EQ(run(std::string("0 ui-click privacyAcceptBtn\n") + cause + "3 ui-click AdCoButton\n5 dump\n"),
              qv::kExitOk)
        << err.str();
    const auto d = dumps();
    ASSERT_EQ(d.size(), 1u);
    const auto& active = d[0]["active"];
    EXPECT_NE(std::find(active.begin(), active.end(), "SorryOkBtn"), active.end());
    EXPECT_EQ(std::find(active.begin(), active.end(), "LoadingBar"), active.end());
  }
}

}  // namespace

namespace {

TEST_F(ShellScenarioTest, EveryRunEndsWithAnInterstitialBehindItsOverlay) {
  ASSERT_EQ(run(driveIntoTheTraffic(90)), qv::kExitOk) << err.str();
  const auto d = dumps();
  const auto crash = firstCrash(d);
  ASSERT_NE(crash, d.end()) << "no crash in a minute and a half of driving straight on";
  EXPECT_EQ((*crash)["scene"], "highWayGameplay");
  // By the last dump the one run has had its one interstitial.
  const auto& later = d.back();
  EXPECT_EQ(later["scene"], "highWayGameplay");
  const auto calls = vantorCalls(later);
  EXPECT_EQ(count(calls, "load Interstitial_Android"), 1);
  EXPECT_EQ(count(calls, "show Interstitial_Android"), 1);
}

}  // namespace

namespace {

// When the interstitial request ends without a closing event, its "Loading..." overlay closed
// never and stayed over the end panel, the menu and every later run.
TEST_F(ShellScenarioTest, AnInterstitialThatNeverComesClosesItsOverlayAfterFifteenSeconds) {
  qvtest::LoopbackServer emptyInterstitials;
  for (auto [path, body] : {std::pair{qv::kBannerConfigPath, "3"}, std::pair{qv::kInterstitialConfigPath, ""},
                            std::pair{qv::kRewardedConfigPath, "3"}, std::pair{qv::kStartupProbePath, "ok"}}) {
    auto reply = [body = std::string(body)](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "text/plain");
    };
    emptyInterstitials.get(std::string(path), reply);
    emptyInterstitials.post(std::string(path), reply);
  }
  emptyInterstitials.start();
  struct Case {
    const char* name;
    std::string server;
  } cases[] = {
      {"an empty interstitial list", emptyInterstitials.base()},
      {"a server that refuses connections", "http://127.0.0.1:" + std::to_string(qvtest::unusedLoopbackPort())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path() / "data");
    options.dataDir = dir.path() / "data";
    options.adServer = c.server;
    ASSERT_EQ(run(driveIntoTheTraffic(80)), qv::kExitOk) << err.str();
    const auto d = dumps();
    auto shown = [](const nlohmann::json& j) {
      const auto& a = j["active"];
      return std::find(a.begin(), a.end(), "InterLoadingPrompt") != a.end();
    };
    const auto crash = firstCrash(d);
    ASSERT_NE(crash, d.end()) << "no crash in over a minute of driving straight on";
    ASSERT_TRUE(shown(*crash)) << "the overlay opens at the end of the run";
    const double crashedBy = (*crash)["t"];
    for (auto it = crash; it != d.end(); ++it) {
      const double t = (*it)["t"];
      if (t < crashedBy + 14) {
        EXPECT_TRUE(shown(*it)) << "t=" << t;
      }
      if (t > crashedBy + 16) {
        EXPECT_FALSE(shown(*it)) << "t=" << t;
      }
    }
    EXPECT_EQ(d.back()["scene"], "highWayGameplay");
  }
}

}  // namespace
