// The runner's entry points into the ad services: scripting the test-mode
// networks, reachability, and the dump's "ads" and "http" lists.
#include "ads/sdk/ad_services.h"

#include <gtest/gtest.h>

#include "ads/sdk/ad_call_log.h"
#include "ads/sdk/adcolony_sdk.h"
#include "ads/sdk/vantor_ads_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/inspect.h"
#include "platform/services/device.h"
#include "platform/services/http_client.h"
#include "support/harness.h"

namespace {

TEST(AdServices, ScriptTestAdTakesKnownWordsAndNamesTheAcceptedOnesOtherwise) {
  qvtest::Harness h;
  struct Case {
    const char* network;
    const char* format;
    const char* result;
    bool ok;
    // Text the error must contain. Searching for an empty text always succeeds, so such a row
    // tests the return value alone.
    const char* errorHas;
  };
  // The refused rows cover each level: an unknown network, an unknown format, and a word that this
  // format does not take. The accepted words differ by format as well as by network: facebook
  // takes no-close for rewarded but not for banner.
  for (const Case& c :
       {Case{"vantor", "rewarded", "complete", true, ""}, Case{"vantor", "interstitial", "show-fail", true, ""},
        Case{"vantor", "init", "skip", false, "complete, fail, silent"}, Case{"adcolony", "config", "empty", true, ""},
        Case{"adcolony", "banner", "unreadable", true, ""},
        Case{"adcolony", "video", "complete", false, "config, interstitial, rewarded, banner"},
        Case{"facebook", "rewarded", "no-close", true, ""},
        Case{"facebook", "banner", "no-close", false, "complete, fail, silent"},
        Case{"applovin", "banner", "complete", false, "vantor, adcolony, facebook"}}) {
    SCOPED_TRACE(std::string(c.network) + " " + c.format + " " + c.result);
    std::string error;
    EXPECT_EQ(qv::scriptTestAd(c.network, c.format, c.result, &error), c.ok);
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
  }
}

TEST(AdServices, ScriptedResultsReachTheNetworkAndSetReachability) {
  qvtest::Harness h;
  ASSERT_TRUE(qv::scriptTestAd("vantor", "init", "fail"));
  struct Listener : qv::VantorAdsInitializationListener {
    int completed = 0, failed = 0;
    void OnInitializationComplete() override { ++completed; }
    void OnInitializationFailed(qv::VantorAdsInitializationError, const std::string&) override { ++failed; }
  };
  // The SDK takes the listener as a weak_ptr, so this shared_ptr must live until the callback has
  // come; a temporary would be gone before the frames run.
  auto l = std::make_shared<Listener>();
  qv::vantorAdsSdk().initialize("game", true, true, l);
  // The result is not reported inside initialize but on a later frame.
  h.step(2);
  EXPECT_EQ(l->failed, 1);
  // A failed initialisation must not count as done.
  EXPECT_FALSE(qv::vantorAdsSdk().isInitialized());

  EXPECT_TRUE(qv::device().networkReachable());
  qv::setNetworkReachable(false);
  EXPECT_FALSE(qv::device().networkReachable());
}

TEST(AdServices, QueuedOutcomesServeOneAttemptEachAtTheirDelayThenTheStandingResult) {
  qvtest::Harness h;
  auto& adc = dynamic_cast<qv::TestAdColonySdk&>(qv::adColonySdk());
  // A request names only its zone, so the SDK has to be told which format's script the zone
  // follows. Rewarded zones are also asked for through requestInterstitialAd.
  adc.setZoneFormat("zone", "rewarded");
  std::vector<std::string> seen;
  adc.onInterstitialRequestFailed.add(&seen, [&](const std::string&) {
    seen.push_back(std::to_string(qv::engine().frame()) + " failed");
  });
  adc.onInterstitialAvailable.add(&seen, [&](qv::AdColonyInterstitialPtr) {
    seen.push_back(std::to_string(qv::engine().frame()) + " available");
  });
  // The standing result, which answers once the queue below has run out.
  ASSERT_TRUE(qv::scriptTestAd("adcolony", "rewarded", "fail"));
  std::string error;
  // Half a second of game time is 30 frames of 1/60 s.
  ASSERT_TRUE(qv::queueTestAds("adcolony", "rewarded", {"fail-twice", "ok"}, {}, 0.5, &error)) << error;
  // Forty frames a round outlast the 30-frame delay, so each request is answered before the next
  // is made. Three requests against two queued words leave the last one to the standing result.
  for (int i = 0; i < 3; ++i) {
    adc.requestInterstitialAd("zone", nullptr);
    h.step(40);
  }
  // The first request, at frame 0, takes fail-twice and reports two failures at 0 + 30. The
  // second, at frame 40, takes ok and is available at 40 + 30 = 70. The third, at frame 80, finds
  // the queue empty and gets the standing fail on the next frame, without the queued delay.
  EXPECT_EQ(seen, (std::vector<std::string>{"30 failed", "30 failed", "70 available", "81 failed"}));

  // A bad word queues nothing, not even the good ones before it.
  EXPECT_FALSE(qv::queueTestAds("facebook", "rewarded", {"ok"}, {"no-close", "never"}, std::nullopt, &error));
  // The first list holds load results and the second show results, and the error names the phase
  // as well as the word.
  EXPECT_NE(error.find("facebook rewarded show: unknown result 'never'"), std::string::npos) << error;
  // Initialisation has no show phase, so even a known word is refused there.
  EXPECT_FALSE(qv::queueTestAds("vantor", "init", {}, {"ok"}, std::nullopt, &error));
  EXPECT_NE(error.find("only load= can be queued"), std::string::npos) << error;
}

TEST(AdServices, ScriptingRefusesAnSdkThatIsNotInTestMode) {
  qvtest::Harness h;
  // Implements the interface without being the test-mode SDK, so it has no script to set. The call
  // must then report an error and not pretend the word was taken.
  struct LiveSdk final : qv::VantorAdsSdk {
    void initialize(const std::string&, bool, bool, std::weak_ptr<qv::VantorAdsInitializationListener>) override {}
    bool isInitialized() const override { return false; }
    void load(const std::string&, std::weak_ptr<qv::VantorAdsLoadListener>) override {}
    void show(const std::string&, std::weak_ptr<qv::VantorAdsShowListener>) override {}
    void bannerSetPosition(qv::VantorBannerPosition) override {}
    void bannerLoad(const std::string&, qv::VantorBannerLoadOptions) override {}
    void bannerShow(const std::string&, qv::VantorBannerOptions) override {}
    void bannerHide(bool) override {}
    bool bannerIsLoaded() const override { return false; }
  };
  h.engine().set<qv::VantorAdsSdk>(std::make_unique<LiveSdk>());
  std::string error;
  EXPECT_FALSE(qv::scriptTestAd("vantor", "rewarded", "complete", &error));
  EXPECT_NE(error.find("test-mode"), std::string::npos) << error;
}

TEST(AdServices, TheDumpListsAdCallsAndHttpRequestsOnceTheServicesAreInUse) {
  qvtest::Harness h;
  EXPECT_EQ(qv::Inspect::lists().count("ads"), 0u) << "no ad services, no lists";
  qv::installAdServices(h.engine());
  ASSERT_EQ(qv::Inspect::lists().count("ads"), 1u);
  ASSERT_EQ(qv::Inspect::lists().count("http"), 1u);
  qv::adCallLog().add("vantor", "load", {"Rewarded_Android"});
  // The request is listed as soon as it is made: no frame runs before the list is read, so the
  // outcome of the connection plays no part.
  qv::httpClient().postForm("http://127.0.0.1:1/sdk/banner.aspx", {{"id", "x"}, {"AppId", "7654"}});
  // A list is registered as a function, and calling it collects the entries held at that moment.
  // That is why it is called after both records were made.
  const auto ads = qv::Inspect::lists().at("ads")();
  const auto http = qv::Inspect::lists().at("http")();
  ASSERT_EQ(ads.size(), 1u);
  ASSERT_EQ(http.size(), 1u);
  const auto& call = std::get<qv::InspectValue::Record>(ads[0].value());
  EXPECT_EQ(call[0].name, "network");
  EXPECT_EQ(std::get<std::string>(call[1].value.value()), "load");
  const auto& req = std::get<qv::InspectValue::Record>(http[0].value());
  EXPECT_EQ(std::get<std::string>(req[0].value.value()), "POST");
  // The form is a record nested inside the request's record, with its fields in the order they
  // were posted: id first, then AppId.
  const auto& fields = std::get<qv::InspectValue::Record>(req[2].value.value());
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[1].name, "AppId");
  // Resetting the process state also takes the lists away, so the dump is back to what it was
  // before the services were installed.
  qv::resetProcessState();
  EXPECT_EQ(qv::Inspect::lists().count("ads"), 0u);
}

}  // namespace
