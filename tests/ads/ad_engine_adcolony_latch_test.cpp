// The AdColony failure latch on a list that asks AdColony twice: the second
// request's own answer decides, and a first failure reported twice is never
// charged to it.
#include <gtest/gtest.h>

#include "ad_engine_fixture.h"
#include "ads/constants.h"

namespace {

using Strings = std::vector<std::string>;

struct LatchCase {
  const char* name;
  bool rewarded;
  const char* second;  // what AdColony answers the fallback request
  Strings events;
  bool shown;
  friend void PrintTo(const LatchCase& c, std::ostream* os) { *os << c.name; }
};

class AdColonyLatchTest : public qvtest::AdEngineTest, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(AdColonyLatchTest, ARepeatedFailureReportBelongsToTheRequestThatFailed) {
  const LatchCase& c = GetParam();
  const std::string format = c.rewarded ? "rewarded" : "interstitial";
  const std::string zone = c.rewarded ? Constants::CurrencyZoneID : Constants::InterstitialZoneID;
  answerLists("", c.rewarded ? "" : "4#4~1", c.rewarded ? "4#4" : "");
  AdEngine& e = boot([](AdEngine& x) {
    x.FullsdkArray = {4};
    x.RewardedsdkArray = {4};
  });
  settle();
  clearRecords();

  // The outcome is fixed when a request is made, so the fallback request, made
  // while the first failure is handled, takes the second script.
  adcolony->script(format, "fail-twice");
  c.rewarded ? e.videoAd() : e.fullAd();
  adcolony->script(format, c.second);
  settle(6);

  EXPECT_EQ(events, c.events);
  Strings calls{"request-interstitial " + zone, "request-interstitial " + zone};
  if (c.shown) calls.push_back("show " + zone);
  EXPECT_EQ(adCalls("adcolony"), calls);
  EXPECT_EQ(AdEngine::startappReward, c.rewarded && c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    AdColony, AdColonyLatchTest,
    ::testing::Values(LatchCase{"RewardedSecondCompletes", true, "complete", {"OnLoadingAd", "OnAdLoaded"}, true},
                      LatchCase{"RewardedBothFail",
                                true,
                                "fail-twice",
                                {"OnLoadingAd", "OnAdLoaded", "OnSorryPrompt"},
                                false},
                      LatchCase{"InterstitialSecondCompletes",
                                false,
                                "complete",
                                {"OnInterLoadingAd", "OnInterAdLoaded"},
                                true},
                      LatchCase{"InterstitialBothFail",
                                false,
                                "fail-twice",
                                {"OnInterLoadingAd", "OnInterAdLoaded"},
                                false}),
    [](const ::testing::TestParamInfo<LatchCase>& i) { return std::string(i.param.name); });

}  // namespace
