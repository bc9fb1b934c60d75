// What a tester steers and watches through the runner beyond the device:
// stored values, the other ad networks, queued ad outcomes, host faults, held
// HTTP replies, sounds, watched objects and the camera, drags and held time.
// Real runs of the game's own scenes unless a case needs a probe.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/scenario_runner.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "support/runner_fixture.h"

namespace {

using nlohmann::json;

// The calls of one network in a dump's "ads", as "call" words.
std::vector<std::string> adCalls(const json& dump, const std::string& network) {
  std::vector<std::string> out;
  for (const auto& c : dump["ads"])
    if (c["network"] == network) out.push_back(c["call"]);
  return out;
}

long long frameOf(const json& dump, const std::string& network, const std::string& call) {
  for (const auto& c : dump["ads"])
    if (c["network"] == network && c["call"] == call) return c["frame"];
  return -1;
}

std::vector<std::string> eventNames(const json& dump) {
  std::vector<std::string> out;
  for (const auto& e : dump["adEngine"]["events"]) out.push_back(e["event"]);
  return out;
}

std::vector<std::string> hostMethods(const json& dump) {
  std::vector<std::string> out;
  for (const auto& c : dump["host"]) out.push_back(c["method"]);
  return out;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class RunnerTester : public qvtest::RunnerFixture {
 protected:
  // From the start-up scene, as a player's later starts go: the consent is
  // stored, so the menu opens before the first frame, with the ad engine of
  // the start-up scene in place.
  void consented() { options.settings.push_back({"PrivacyPolicyAccepted", 1}); }
};

TEST_F(RunnerTester, TheBannerShowsAtTheSecondRequestAfterItsLoad) {
  consented();
  // The exit prompt's back button: x 543.5..790.5, y 280..362 on 800 x 480.
  ASSERT_EQ(run("0.8 ui-click BonusOk\n1 back\n1.5 dump\n2 gui-click 660 320\n2.5 dump\n"
                "3 back\n3.5 gui-click 660 320\n4 dump\n"),
            qv::kExitOk)
      << err.str();
  const auto d = dumps();
  ASSERT_EQ(d.size(), 3u);
  // The shell's request came before the banner list: nothing was wanted.
  EXPECT_EQ(d[0]["adEngine"]["is_banner"], false);
  EXPECT_EQ(d[0]["state"]["is_show_prompt"], true);
  // The first request only loads; the loaded banner stays hidden until the next.
  EXPECT_EQ(d[1]["state"]["is_show_prompt"], false);
  EXPECT_EQ(d[1]["adEngine"]["is_banner"], true);
  EXPECT_EQ(d[1]["adEngine"]["vantorBanner"],
            (json{{"loaded", true}, {"visible", false}, {"position", "bottom-center"}}));
  EXPECT_EQ(d[2]["adEngine"]["vantorBanner"]["visible"], true);
}

TEST_F(RunnerTester, SettingsAreWrittenBeforeTheFirstFrameAndByTheScript) {
  consented();
  options.settings.push_back({"TotalCoins", 250});
  ASSERT_EQ(run("0.5 dump\n"
                "1 set TotalCoins 900\n"
                "1 set language_select german\n"
                "1 set ratio 0.5\n"
                "1 set CurDate3 string:12\n"
                "1 unset PrivacyPolicyAccepted\n"
                "1 unset neverStored\n"
                "1.5 dump\n"),
            qv::kExitOk)
      << err.str();
  const auto d = dumps();
  ASSERT_EQ(d.size(), 2u);
  // The shell found the consent and the wallet the balance at their first frame.
  EXPECT_EQ(d[0]["scene"], "MainMenu");
  EXPECT_EQ(d[0]["texts"]["coinsTxt"], "250");
  EXPECT_EQ(d[1]["settings"]["TotalCoins"], 900);
  EXPECT_EQ(d[1]["settings"]["language_select"], "german");
  EXPECT_EQ(d[1]["settings"]["ratio"], 0.5);
  EXPECT_EQ(d[1]["settings"]["CurDate3"], "12");
  EXPECT_FALSE(d[1]["settings"].contains("PrivacyPolicyAccepted"));

  // Through the store: the next run of the same player reads them back.
  options.settings.clear();
  ASSERT_EQ(run("0.5 dump\n"), qv::kExitOk) << err.str();
  EXPECT_EQ(dumps().at(0)["scene"], "startUp");
  EXPECT_EQ(dumps().at(0)["settings"]["TotalCoins"], 900);
}

TEST_F(RunnerTester, TapPressesAWidgetButtonAsAFingerWould) {
  ASSERT_EQ(run("0.5 tap privacyAcceptBtn\n1 dump\n1.2 tap BonusOk\n1.5 dump\n"), qv::kExitOk) << err.str();
  const auto d = dumps();
  EXPECT_EQ(d[0]["scene"], "MainMenu");
  EXPECT_EQ(d[0]["settings"]["PrivacyPolicyAccepted"], 1);
  EXPECT_TRUE(d[0]["texts"].contains("labelBonus"));
  EXPECT_FALSE(d[1]["texts"].contains("labelBonus"));
  EXPECT_TRUE(d[1]["settings"].contains("TotalCoins"));
}

TEST_F(RunnerTester, AllowedNetworksLetTheOtherAdaptersJoinTheChains) {
  consented();
  const std::string script =
      "0 ad-reply banner 4,3\n"
      "0 ad-reply interstitial 4,6,3~1\n"
      "0 ad-reply rewarded 6,3\n"
      "0.5 dump\n";
  options.allowNetworks = std::vector<int>{3, 4, 6};
  ASSERT_EQ(run(script), qv::kExitOk) << err.str();
  json d = dumps().at(0);
  const json& ads = d["adEngine"];
  EXPECT_EQ(ads["banner"]["priority"], json({4, 3}));
  EXPECT_EQ(ads["banner"]["network"], 4);
  EXPECT_EQ(ads["interstitial"]["priority"], json({4, 6, 3}));
  EXPECT_EQ(ads["interstitial"]["network"], 4);
  EXPECT_EQ(ads["rewarded"]["priority"], json({6, 3}));
  EXPECT_EQ(ads["rewarded"]["allowed"], json({3, 4, 6}));
  EXPECT_TRUE(contains(adCalls(d, "adcolony"), "configure"));
  EXPECT_TRUE(contains(adCalls(d, "facebook"), "initialize"));

  // The build's own allow-lists drop them; the reply as sent is in the http entry.
  options.allowNetworks.reset();
  ASSERT_EQ(run(script), qv::kExitOk) << err.str();
  d = dumps().at(0);
  EXPECT_EQ(d["adEngine"]["interstitial"]["priority"], json({3}));
  EXPECT_EQ(d["adEngine"]["interstitial"]["allowed"], json({3}));
  EXPECT_TRUE(adCalls(d, "adcolony").empty());
  bool seen = false;
  for (const auto& h : d["http"])
    if (std::string(h["url"]).ends_with("/sdk/inter.aspx")) {
      seen = true;
      EXPECT_EQ(h["reply"], "4#6#3~1");
      EXPECT_EQ(h["replySize"], 7);
      EXPECT_EQ(h["status"], 200);
      EXPECT_EQ(h["error"], "");
      EXPECT_EQ(h["done"], true);
    }
  EXPECT_TRUE(seen);
}

TEST_F(RunnerTester, QueuedOutcomesStageAFailingFirstNetworkAndALateCallback) {
  consented();
  options.allowNetworks = std::vector<int>{3, 6};
  ASSERT_EQ(run("0 ad-reply rewarded 3,6\n"
                "0 ads vantor rewarded load=fail,ok after=1\n"
                "1 ui-click AdCoButton\n"
                "1.5 dump\n"
                "2.5 dump\n"
                "3 ui-click okBtn\n"
                "3.5 ui-click AdCoButton\n"
                "5 dump\n"),
            qv::kExitOk)
      << err.str();
  const auto d = dumps();
  ASSERT_EQ(d.size(), 3u);
  // Half a second after the request Vantor Ads has not answered yet.
  EXPECT_EQ(eventNames(d[0]), (std::vector<std::string>{"OnLoadingAd"}));
  EXPECT_FALSE(contains(adCalls(d[0], "facebook"), "rewarded-load"));
  // Its failure came a game second late; Facebook then loaded and showed.
  EXPECT_EQ(eventNames(d[1]), (std::vector<std::string>{"OnAdLoaded"}));
  const long long asked = frameOf(d[1], "vantor", "load");
  const long long next = frameOf(d[1], "facebook", "rewarded-load");
  ASSERT_GT(asked, 0);
  EXPECT_GE(next - asked, 60);
  EXPECT_LE(next - asked, 62);
  EXPECT_TRUE(contains(adCalls(d[1], "facebook"), "rewarded-show"));
  // The second queued outcome serves the next request, on Vantor Ads itself.
  EXPECT_EQ(eventNames(d[2]), (std::vector<std::string>{"OnLoadingAd", "OnAdLoaded"}));
  const auto vantor = adCalls(d[2], "vantor");
  EXPECT_EQ(std::count(vantor.begin(), vantor.end(), "load"), 2);
  EXPECT_EQ(std::count(vantor.begin(), vantor.end(), "show"), 1);
}

TEST_F(RunnerTester, TheInterstitialAfterACrashTakesItsTimeUnlessScripted) {
  consented();
  // Without input the highway's first run ends in a crash within ten seconds.
  const std::string run = "1 ui-click BonusOk\n2 tap Play\n4 tap play\n6 tap highway\n30 dump\n";
  ASSERT_EQ(this->run(run), qv::kExitOk) << err.str();
  auto d = dumps().at(0);
  ASSERT_EQ(d["state"]["isGameEnded"], true);
  const long long asked = frameOf(d, "vantor", "load");
  const long long shown = frameOf(d, "vantor", "show");
  ASSERT_GT(asked, 0);
  EXPECT_GE(shown - asked, 60);
  EXPECT_LE(shown - asked, 182);
  // The crash and the start of the count-up are heard before the ad.
  const long long countUp = [&] {
    for (const auto& s : d["sounds"]["started"])
      if (s["frame"].get<long long>() > asked) return s["frame"].get<long long>();
    return -1LL;
  }();
  EXPECT_GT(countUp, asked);
  EXPECT_LT(countUp, shown);

  options.dataDir = dir.path() / "another player";  // whose daily bonus is still to come
  ASSERT_EQ(this->run("0 ads vantor interstitial load=ok after=0\n" + run), qv::kExitOk) << err.str();
  d = dumps().at(0);
  EXPECT_LE(frameOf(d, "vantor", "show") - frameOf(d, "vantor", "load"), 2);
}

TEST_F(RunnerTester, BadQueuedOutcomesAreReported) {
  consented();
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"0 ads vantor interstitial load=maybe", "vantor interstitial load: unknown result 'maybe' (one of: ok,"},
      {"0 ads vantor banner show=ok", "vantor banner: only load= can be queued"},
      {"0 ads adcolony video load=ok", "adcolony: unknown format 'video'"},
      {"0 ads facebook rewarded show=no-success", "unknown result 'no-success'"},
      {"0 ads applovin rewarded load=ok", "unknown ad network 'applovin'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run(std::string(c.line) + "\n"), qv::kExitCommandFailed);
    EXPECT_NE(err.str().find(c.why), std::string::npos) << err.str();
  }
}

TEST_F(RunnerTester, AHostMethodFailsOnCueAndWorksAgain) {
  consented();
  ASSERT_EQ(run("0 host fail isLogin\n"
                "0 host fail hideSplashView\n"
                "1 tap score\n"
                "2 host ok isLogin\n"
                "2.5 tap score\n"
                "4 dump\n"),
            qv::kExitOk)
      << err.str();
  // The failing calls ended their steps and left no record; the splash view,
  // due at 3 s, stayed, and the game went on.
  EXPECT_EQ(hostMethods(dumps().at(0)),
            (std::vector<std::string>{"isLogin", "onSignInButtonClicked", "isLogin", "onShowLeaderboardsRequested"}));
}

TEST_F(RunnerTester, HeldRepliesStageARequestMadeBeforeTheConfiguration) {
  consented();
  ASSERT_EQ(run("0 http hold\n"
                "1 ui-click AdCoButton\n"
                "1.5 dump\n"
                "2 http release\n"
                "2.5 dump\n"
                "3 ui-click AdCoButton\n"
                "3.5 dump\n"),
            qv::kExitOk)
      << err.str();
  const auto d = dumps();
  ASSERT_EQ(d.size(), 3u);
  ASSERT_FALSE(d[0]["http"].empty());
  for (const auto& h : d[0]["http"]) {
    EXPECT_EQ(h["held"], true) << h;
    EXPECT_EQ(h["done"], false) << h;
    EXPECT_EQ(h["status"], 200) << h;
  }
  // Asked before its list came: nothing at all.
  EXPECT_EQ(d[0]["adEngine"]["rewarded"]["priority"], json::array());
  EXPECT_TRUE(eventNames(d[0]).empty());
  for (const auto& h : d[1]["http"]) EXPECT_EQ(h["done"], true) << h;
  EXPECT_EQ(d[1]["adEngine"]["rewarded"]["priority"], json({3}));
  EXPECT_EQ(eventNames(d[2]), (std::vector<std::string>{"OnLoadingAd", "OnAdLoaded"}));
}

TEST_F(RunnerTester, SoundsListWhatStartedSinceTheLastDumpAndWhatPlays) {
  options.scene = "highWayGameplay";
  ASSERT_EQ(run("1 dump\n1 dump\n"), qv::kExitOk) << err.str();
  const auto d = dumps();
  const json bg = {{"clip", "backgroundLoop"}, {"object", "BgSounds"}, {"frame", 0}, {"looped", true}};
  ASSERT_FALSE(d[0]["sounds"]["started"].empty());
  EXPECT_EQ(d[0]["sounds"]["started"][0], bg);
  EXPECT_EQ(d[0]["sounds"]["playing"][0], (json{{"clip", "backgroundLoop"}, {"object", "BgSounds"}, {"looped", true}}));
  EXPECT_EQ(d[1]["sounds"]["started"], json::array());
  EXPECT_EQ(d[1]["sounds"]["playing"], d[0]["sounds"]["playing"]);
}

TEST_F(RunnerTester, WatchedObjectsCameraAndCountsOfSharedNames) {
  options.scene = "highWayGameplay";
  std::string script = "0 watch Hunter Nobody\n1 dump\n2 dump\n";
  for (int t = 3; t <= 12; ++t) script += std::to_string(t) + " dump\n";
  ASSERT_EQ(run(script), qv::kExitOk) << err.str();
  const auto d = dumps();
  const json& car = d[0]["watch"]["Hunter"];
  EXPECT_EQ(car["active"], true);
  EXPECT_EQ(car["count"], 1);
  EXPECT_EQ(car["scale"], json({1.0, 1.0, 1.0}));
  EXPECT_TRUE(d[0]["watch"]["Nobody"].is_null());
  // The car drives on along +z; the chase camera follows it.
  EXPECT_GT(float(d[1]["watch"]["Hunter"]["position"][2]), float(car["position"][2]));
  EXPECT_EQ(d[0]["camera"]["fov"], 60.0);
  EXPECT_GT(float(d[1]["camera"]["position"][2]), float(d[0]["camera"]["position"][2]));

  bool shared = false;
  for (const auto& dump : d) {
    std::vector<std::string> counted;
    for (const auto& [name, n] : dump["activeCounts"].items()) {
      counted.push_back(name);
      shared = shared || n.get<int>() > 1;
    }
    std::vector<std::string> active = dump["active"];
    std::sort(active.begin(), active.end());
    std::sort(counted.begin(), counted.end());
    EXPECT_EQ(counted, active);
  }
  EXPECT_TRUE(shared) << "no two active objects shared a name in ten seconds of the highway";
}

TEST_F(RunnerTester, AWatchedButtonShowsItsPressedLook) {
  consented();
  ASSERT_EQ(run("0 watch Play\n0.5 dump\n1 down Play\n1.1 dump\n1.2 up-at 0 0\n1.5 dump\n"), qv::kExitOk) << err.str();
  const auto d = dumps();
  EXPECT_EQ(d[0]["watch"]["Play"]["look"]["texture"], "menuButton");
  EXPECT_EQ(d[1]["watch"]["Play"]["look"]["texture"], "menuButtonPressed");
  EXPECT_EQ(d[2]["watch"]["Play"]["look"]["texture"], "menuButton");
}

TEST_F(RunnerTester, HoldingGameTimeStopsWhatRunsOnScaledTime) {
  options.scene = "highWayGameplay";
  ASSERT_EQ(run("0 watch Hunter\n"
                "2 dump\n"
                "2 hold 1\n"
                "2.9 dump\n"
                "3.5 dump\n"
                "4 timescale 0.5\n"
                "5 dump\n"),
            qv::kExitOk)
      << err.str();
  const auto d = dumps();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[1]["timeScale"], 0.0);
  EXPECT_EQ(d[1]["state"]["distanceTravelled"], d[0]["state"]["distanceTravelled"]);
  EXPECT_EQ(d[1]["watch"]["Hunter"]["position"], d[0]["watch"]["Hunter"]["position"]);
  EXPECT_EQ(d[2]["timeScale"], 1.0);
  EXPECT_GT(d[2]["state"]["distanceTravelled"].get<int>(), d[1]["state"]["distanceTravelled"].get<int>());
  EXPECT_EQ(d[3]["timeScale"], 0.5);
}

// Writes where a held pointer is, frame by frame.
struct PointerProbe : qv::Behaviour<PointerProbe> {
  static inline std::vector<std::string> log;
  void update() override {
    auto& in = qv::engine().get<qv::Input>();
    const qv::Vec3 p = in.mousePosition();
    const std::string at = std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    if (in.getMouseButtonDown(0))
      log.push_back(std::to_string(qv::engine().frame()) + " down " + at);
    else if (in.getMouseButtonUp(0))
      log.push_back(std::to_string(qv::engine().frame()) + " up " + at);
    else if (in.getMouseButton(0))
      log.push_back(std::to_string(qv::engine().frame()) + " held " + at);
  }
};

TEST_F(RunnerTester, ADragMovesTheHeldPointerFromStartToEnd) {
  PointerProbe::log.clear();
  options.dt = 0.1;
  hooks.content = [](qv::Engine& e) {
    e.scenes().add("Probe", [](qv::Engine& en) { en.createObject("probe").addComponent<PointerProbe>(); });
  };
  ASSERT_EQ(run("0.1 drag 100 100 300 200 0.4\n0.8 drag 10 10 20 20 0\n"), qv::kExitOk) << err.str();
  EXPECT_EQ(PointerProbe::log,
            (std::vector<std::string>{"2 down 100,100", "3 held 150,125", "4 held 200,150", "5 held 250,175",
                                      "6 up 300,200", "9 down 10,10", "10 up 20,20"}));
}

}  // namespace
