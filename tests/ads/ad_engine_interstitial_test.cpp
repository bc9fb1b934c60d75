// Interstitial requests walking their chain, with allow-lists widened here only
// (the build's own allow Vantor Ads alone).
#include <gtest/gtest.h>

#include "ad_engine_fixture.h"
#include "ads/constants.h"

namespace {

using qvtest::AdEngineTest;
using Strings = std::vector<std::string>;

// The fake wrapper never answers a load by itself, so the test plays its part by calling
// showAfterResponse with the result. "3~1" is a list of one network with serving type 1.
TEST_F(AdEngineTest, InterstitialOnVantorAdsShowsOnLoadAndClosesTheWaitOnFailure) {
  answerLists("", "3~1", "");
  AdEngine& e = boot();
  clearRecords();
  e.fullAd();
  EXPECT_EQ(events, Strings{"OnInterLoadingAd"});
  EXPECT_EQ(vantor.calls, Strings{"LoadInterstitial"});
  e.showAfterResponse(true);  // the wrapper reports the load
  EXPECT_EQ(events, (Strings{"OnInterLoadingAd", "OnInterAdLoaded"}));
  EXPECT_EQ(vantor.calls, (Strings{"LoadInterstitial", "ShowInterstitial"}));

  clearRecords();
  e.fullAd();
  e.showAfterResponse(false);
  // OnInterAdLoaded ends the waiting display and does not promise an ad: it is raised here
  // although the only network failed. Code that listens for it must not take it as proof of a
  // load.
  EXPECT_EQ(events, (Strings{"OnInterLoadingAd", "OnInterAdLoaded"}));
  EXPECT_EQ(vantor.calls, Strings{"LoadInterstitial"}) << "nothing is shown after the last network failed";
}

TEST_F(AdEngineTest, InterstitialFallsBackFromVantorAdsToFacebook) {
  answerLists("", "3#6~1", "");
  AdEngine& e = boot([](AdEngine& x) { x.FullsdkArray = {3, 6}; });
  EXPECT_EQ(e.fulladPriority, (std::vector<int>{3, 6}));
  clearRecords();
  fb->script("interstitial", "fail");
  e.fullAd();
  e.showAfterResponse(false);
  // The step to the next network happens inside showAfterResponse, before any further frame runs.
  // Only Facebook's own answer needs the settle() below.
  EXPECT_EQ(e.fullAdId, 6);
  settle();
  EXPECT_EQ(adCalls("facebook"),
            (Strings{"interstitial-create " + std::string(qv::kFacebookInterstitialPlacement),
                     "interstitial-register " + std::string(qv::kFacebookInterstitialPlacement) + " AdEngine",
                     "interstitial-load " + std::string(qv::kFacebookInterstitialPlacement)}));
  // Facebook is the last entry, so its failure closes the wait. The earlier Vantor Ads failure
  // raised no event, because a network was still left to try.
  EXPECT_EQ(events, (Strings{"OnInterLoadingAd", "OnInterAdLoaded"}));

  // A Facebook ad that loads is shown, and released when it closes.
  clearRecords();
  fb->script("interstitial", "complete");
  e.fullAd();
  // This failure report from Vantor Ads is what brings the new request to Facebook, whose ad now
  // loads.
  e.showAfterResponse(false);
  settle();
  EXPECT_EQ(events, (Strings{"OnInterLoadingAd", "OnInterAdLoaded"}));
  const Strings calls = adCalls("facebook");
  // Entries 0 to 2 are the create, register and load already checked above. The assertion stops
  // the test before calls[3] and calls[4] could read past the end.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[3], "interstitial-show " + std::string(qv::kFacebookInterstitialPlacement));
  EXPECT_EQ(calls[4], "interstitial-dispose " + std::string(qv::kFacebookInterstitialPlacement));
  EXPECT_EQ(e.interstitialAd, nullptr);
}

TEST_F(AdEngineTest, InterstitialChainStopsSilentlyAtNetworkFive) {
  answerLists("", "3#5#6~1", "");
  AdEngine& e = boot([](AdEngine& x) { x.FullsdkArray = {3, 5, 6}; });
  clearRecords();
  e.fullAd();
  e.showAfterResponse(false);
  settle();
  // The chain does step from 3 to 5, but nothing is requested there and no result comes back.
  // Facebook, next in the list, is not reached, and the waiting event has no closing event after
  // it.
  EXPECT_EQ(e.fullAdId, 5);
  EXPECT_EQ(events, Strings{"OnInterLoadingAd"});
  EXPECT_EQ(adCalls("facebook"), Strings{});
}

// With serving type 2, fullAd hands the request to the rewarded list, and it does so only if that
// list has more than one entry. From then on the results arrive through showVideoAfterResponse,
// not showAfterResponse.
TEST_F(AdEngineTest, InterstitialsOfTypeTwoAreServedByTheRewardedListWithoutReward) {
  // One rewarded entry is not enough.
  answerLists("", "3~2", "3");
  AdEngine& e = boot();
  clearRecords();
  e.fullAd();
  EXPECT_EQ(events, Strings{"OnInterLoadingAd"});
  EXPECT_EQ(vantor.calls, Strings{});

  // Two are: the rewarded waiting event and the rewarded placement follow.
  e.videoadPriority = {3, 3};
  clearRecords();
  // Set beforehand to show that fullAd clears it. A value left over from an earlier rewarded
  // request would otherwise let an interstitial count as a rewarded view.
  e.rewardedAd = true;
  e.fullAd();
  EXPECT_FALSE(e.rewardedAd);
  EXPECT_EQ(events, (Strings{"OnInterLoadingAd", "OnLoadingAd"}));
  EXPECT_EQ(vantor.calls, Strings{"LoadRewarded"});
  e.showVideoAfterResponse(true);
  EXPECT_EQ(events, (Strings{"OnInterLoadingAd", "OnLoadingAd", "OnAdLoaded"}));
  EXPECT_EQ(vantor.calls, (Strings{"LoadRewarded", "ShowRewarded"}));

  clearRecords();
  e.fullAd();
  e.showVideoAfterResponse(false);
  e.showVideoAfterResponse(false);
  // The first failure moves from one 3 to the other and loads again; the second finds the list
  // used up. The rewarded path then ends the wait and raises OnSorryPrompt, even though the
  // player's request was for an interstitial.
  EXPECT_EQ(events, (Strings{"OnInterLoadingAd", "OnLoadingAd", "OnAdLoaded", "OnSorryPrompt"}));
  EXPECT_EQ(vantor.calls, (Strings{"LoadRewarded", "LoadRewarded"}));
}

TEST_F(AdEngineTest, OtherServingTypesAndEmptyListsEndAfterTheWaitingEvent) {
  answerLists("", "", "3#3");
  AdEngine& e = boot();
  for (int type : {1, 2, 0, 3}) {
    SCOPED_TRACE(type);
    e.fulladType = type;
    // Types 0, 1 and 2 get an empty list and type 3 a filled one. For type 2 this shows that two
    // rewarded entries, as configured above, are not enough when the interstitial list itself is
    // empty.
    e.fulladPriority = type <= 2 ? std::vector<int>{} : std::vector<int>{3};
    clearRecords();
    e.fullAd();
    EXPECT_EQ(events, Strings{"OnInterLoadingAd"});
    EXPECT_EQ(vantor.calls, Strings{});
  }
}

TEST_F(AdEngineTest, WithoutReachabilityNoRequestOfAnyFormatStarts) {
  answerLists("3", "3~1", "3");
  AdEngine& e = boot();
  // Reachability is taken away only after boot(), so the lists are filled and the missing network
  // is the one reason that nothing starts.
  dev->setNetworkReachable(false);
  clearRecords();
  e.fullAd();
  EXPECT_EQ(events, Strings{});
  e.videoAd();
  // The record was not cleared after fullAd, so this single event also confirms that the
  // interstitial request stayed silent. Only the rewarded request tells the player.
  EXPECT_EQ(events, Strings{"OnSorryPrompt"});
  EXPECT_EQ(vantor.calls, Strings{});
  EXPECT_FALSE(e.rewardedAd);
}

// A report carries just a success flag and no network name. showAfterResponse therefore acts on
// the network that is current when it is called: false moves from 6 to 3 and loads there, and true
// then shows through 3, whichever network the report came from.
TEST_F(AdEngineTest, ALateLoadReportIsShownThroughTheThenCurrentNetwork) {
  answerLists("", "6#3~1", "");
  AdEngine& e = boot([](AdEngine& x) { x.FullsdkArray = {3, 6}; });
  fb->script("interstitial", "silent");
  clearRecords();
  e.fullAd();                  // Facebook first: no answer yet
  e.showAfterResponse(false);  // moves on to Vantor Ads
  e.showAfterResponse(true);   // a report that arrives now
  EXPECT_EQ(vantor.calls, (Strings{"LoadInterstitial", "ShowInterstitial"}));
}

TEST_F(AdEngineTest, ThreeNetworksAreInitialisedAdColonyFirstThenFacebookThenVantorAds) {
  answerLists("", "6#4#3~1", "");
  AdEngine& e = boot([](AdEngine& x) { x.FullsdkArray = {3, 4, 6}; });
  // The first list entry becomes the current network, but the list order does not decide the order
  // of initialisation: "6#4#3" still starts 4, then 6, then 3.
  EXPECT_EQ(e.fullAdId, 6);
  EXPECT_TRUE(e.adCol);
  EXPECT_TRUE(e.facebook);
  EXPECT_TRUE(e.vantorad);
  // The fake wrapper writes to the shared ad call record too, which is what makes the order across
  // all three networks visible in one list.
  EXPECT_EQ(firstCalls(), (Strings{"adcolony configure", "facebook initialize", "vantor InitializeAds"}));
  const auto& o = adcolony->lastOptions();
  EXPECT_TRUE(o.gdprRequired);
  EXPECT_EQ(o.gdprConsentString, "1");
  EXPECT_EQ(o.userId, "foo");
  ASSERT_TRUE(o.userMetadata);
  EXPECT_EQ(o.userMetadata->interests, (Strings{"gaming", "hiking"}));
  EXPECT_EQ(adCalls("adcolony"), Strings{"configure " + Constants::AppID + " " + Constants::InterstitialZoneID + " " +
                                         Constants::AdViewZoneID + " " + Constants::CurrencyZoneID});
}

TEST_F(AdEngineTest, AdColonyFailureLatchAllowsOneFallbackStepPerRequest) {
  answerLists("", "4#6#3~1", "");
  AdEngine& e = boot([](AdEngine& x) { x.FullsdkArray = {3, 4, 6}; });
  // Gives the AdColony configuration time to complete, so that the request below is really made
  // and the scripted failures belong to it.
  settle();
  clearRecords();
  adcolony->script("interstitial", "fail-twice");
  // Facebook must stay silent here. A failure of its own would move the chain to 3 and look just
  // like the second AdColony report being counted.
  fb->script("interstitial", "silent");
  e.fullAd();
  settle();
  EXPECT_EQ(e.fullAdId, 6) << "the second failure report is ignored";
  EXPECT_EQ(adCalls("facebook").size(), 3u);
  // Counting both reports would step from 4 to 6 and on to 3, and a LoadInterstitial would appear
  // here.
  EXPECT_EQ(vantor.calls, Strings{});

  // An ad for a zone that is neither ours changes nothing.
  clearRecords();
  adcolony->onInterstitialAvailable.raise(
      std::make_shared<qv::AdColonyInterstitial>(qv::AdColonyInterstitial{"x", "vz-other"}));
  EXPECT_EQ(events, Strings{});
  EXPECT_EQ(e.Ad_interstitial, nullptr);
  EXPECT_EQ(e.Ad, nullptr);
}

TEST_F(AdEngineTest, AdColonyInterstitialIsShownOnceAvailableAndARepeatedListTriesAgain) {
  answerLists("", "4#4~1", "");
  AdEngine& e = boot([](AdEngine& x) { x.FullsdkArray = {4}; });
  settle();
  clearRecords();
  e.fullAd();
  settle();
  EXPECT_EQ(events, (Strings{"OnInterLoadingAd", "OnInterAdLoaded"}));
  EXPECT_EQ(adCalls("adcolony"), (Strings{"request-interstitial " + Constants::InterstitialZoneID,
                                          "show " + Constants::InterstitialZoneID}));
  // The engine lets go of the ad once it has been shown, so the same ad cannot be shown a second
  // time.
  EXPECT_EQ(e.Ad_interstitial, nullptr);

  // Both entries fail: the second request's own failure still closes the wait.
  clearRecords();
  adcolony->script("interstitial", "fail");
  e.fullAd();
  // Two more frames than the default, because the second request is made only when the first
  // failure is handled and its own answer is deferred again.
  settle(6);
  EXPECT_EQ(events, (Strings{"OnInterLoadingAd", "OnInterAdLoaded"}));
  // Two requests and no show: each entry of the repeated list gets one attempt.
  EXPECT_EQ(adCalls("adcolony").size(), 2u);
}

}  // namespace
