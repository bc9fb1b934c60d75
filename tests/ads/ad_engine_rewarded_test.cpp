// Rewarded videos: the chain, and each network's rule for granting the reward
// at most once per request.
#include <gtest/gtest.h>

#include "ad_engine_fixture.h"
#include "ads/constants.h"

namespace {

using qvtest::AdEngineTest;
using Strings = std::vector<std::string>;

// The scene is started with h.start alone, not with boot() as in the other tests, so the request
// comes before the engine has its configuration.
TEST_F(AdEngineTest, RewardedBeforeItsConfigurationRaisesNothing) {
  answerLists("", "", "3");
  h.start("Ads");
  AdEngine::_instance->videoAd();
  EXPECT_EQ(events, Strings{});
  EXPECT_FALSE(AdEngine::_instance->rewardedAd);
}

TEST_F(AdEngineTest, RewardedOnVantorAdsShowsOnLoadAndApologisesOnFailure) {
  answerLists("", "", "3");
  AdEngine& e = boot();
  clearRecords();
  e.videoAd();
  EXPECT_TRUE(e.rewardedAd);
  EXPECT_EQ(events, Strings{"OnLoadingAd"});
  // The test gives the network's answer by hand: true reports a loaded video, false a failed one.
  // OnAdLoaded follows both answers, so it marks the end of the wait and not success; only the
  // failure adds OnSorryPrompt.
  e.showVideoAfterResponse(true);
  EXPECT_EQ(events, (Strings{"OnLoadingAd", "OnAdLoaded"}));
  EXPECT_EQ(vantor.calls, (Strings{"LoadRewarded", "ShowRewarded"}));

  clearRecords();
  e.videoAd();
  e.showVideoAfterResponse(false);
  EXPECT_EQ(events, (Strings{"OnLoadingAd", "OnAdLoaded", "OnSorryPrompt"}));
  EXPECT_EQ(vantor.calls, Strings{"LoadRewarded"});
}

TEST_F(AdEngineTest, RewardedFallsBackFromVantorAdsToFacebook) {
  answerLists("", "", "3#6");
  AdEngine& e = boot([](AdEngine& x) { x.RewardedsdkArray = {3, 6}; });
  fb->script("rewarded", "fail");
  clearRecords();
  e.videoAd();
  // The failed answer from 3 hands the request to 6, whose scripted failure arrives during settle.
  // With no network left, the apology comes once, not once per network.
  e.showVideoAfterResponse(false);
  settle();
  EXPECT_EQ(adCalls("facebook").back(), "rewarded-load " + std::string(qv::kFacebookRewardedPlacement));
  EXPECT_EQ(events, (Strings{"OnLoadingAd", "OnAdLoaded", "OnSorryPrompt"}));
  EXPECT_FALSE(AdEngine::startappReward);
}

TEST_F(AdEngineTest, FacebookRewardsAVideoClosedBeforeItsActivityEnds) {
  answerLists("", "", "6");
  AdEngine& e = boot([](AdEngine& x) { x.RewardedsdkArray = {6}; });
  struct Case {
    const char* result;
    bool rewarded;
  };
  // The order of the cases matters: the unclosed video follows a closed one, so a didClosevideo
  // left true would earn it a reward, and the last case replaces the unclosed video, which brings
  // liveObjects back to 0.
  for (const Case& c : {Case{"complete", true}, Case{"no-close", false}, Case{"complete", true}}) {
    SCOPED_TRACE(c.result);
    // startappReward is static, so a grant from the case before would still show here.
    AdEngine::startappReward = false;
    fb->script("rewarded", c.result);
    clearRecords();
    e.videoAd();
    settle(1);
    EXPECT_FALSE(e.didClosevideo) << "every video starts unclosed";
    settle();
    EXPECT_EQ(events, (Strings{"OnLoadingAd", "OnAdLoaded"}));
    EXPECT_EQ(AdEngine::startappReward, c.rewarded);
    EXPECT_FALSE(e.rewardedAd) << "granted or forfeited, the request is over";
  }
  EXPECT_EQ(fb->liveObjects(), 0) << "closed videos are released, an unclosed one when the next replaces it";
}

TEST_F(AdEngineTest, AdColonyGrantsWhateverItsSuccessValueAndOnlyOncePerRequest) {
  answerLists("", "", "4");
  AdEngine& e = boot([](AdEngine& x) { x.RewardedsdkArray = {4}; });
  settle();
  adcolony->script("rewarded", "no-success");
  clearRecords();
  e.videoAd();
  e.videoAd();  // a second request while the first is pending: both load and show
  settle();
  // rewardedAd is a flag and not a count: it is cleared with the grant, so a later completion
  // finds no request to pay for.
  EXPECT_TRUE(AdEngine::startappReward);
  EXPECT_FALSE(e.rewardedAd);
  const std::string zone = Constants::CurrencyZoneID;
  EXPECT_EQ(adCalls("adcolony"),
            (Strings{"request-interstitial " + zone, "request-interstitial " + zone, "show " + zone, "show " + zone}));
  EXPECT_EQ(std::count(events.begin(), events.end(), "OnAdLoaded"), 2);

  // The offer pays out; the same completion reported again grants nothing more.
  AdEngine::startappReward = false;
  adcolony->onRewardGranted.raise(Constants::CurrencyZoneID, true, "coins", 1);
  EXPECT_FALSE(AdEngine::startappReward);
}

TEST_F(AdEngineTest, AnInterstitialRequestForfeitsAPendingReward) {
  answerLists("", "3~1", "6");
  AdEngine& e = boot([](AdEngine& x) { x.RewardedsdkArray = {6}; });
  fb->script("rewarded", "silent");
  e.videoAd();
  EXPECT_TRUE(e.rewardedAd);
  e.fullAd();
  EXPECT_FALSE(e.rewardedAd);
  // The video loads and is watched to the end after all: nothing is due.
  fb->script("rewarded", "complete");
  // LoadRewardedVideo is called directly, since videoAd would set rewardedAd again and so open a
  // new request that is due a reward.
  e.LoadRewardedVideo();
  settle();
  EXPECT_FALSE(AdEngine::startappReward);
}

TEST_F(AdEngineTest, APendingAdColonyAdIsPlayedOnceAndTheEngineReleasesFacebookObjectsWhenRemoved) {
  answerLists("", "6~1", "6");
  AdEngine& e = boot([](AdEngine& x) {
    x.FullsdkArray = {6};
    x.RewardedsdkArray = {6};
  });
  fb->script("interstitial", "silent");
  fb->script("rewarded", "silent");
  e.fullAd();
  e.videoAd();
  EXPECT_EQ(fb->liveObjects(), 2);
  // Both ads are still unanswered here, so no close or failure has released them; the drop from 2
  // to 0 comes from the removal of the engine.
  qv::engine().destroy(e.gameObject());
  h.step();
  EXPECT_EQ(fb->liveObjects(), 0);

  // PlayAd and Fullad_adc show a held AdColony ad once.
  h.engine().createObject("Again").addComponent<AdEngine>();
  AdEngine& again = *AdEngine::_instance.get();
  // The ad is put in Ad by hand, with no request behind it. The first PlayAd uses it up, so the
  // two calls after it find none and a single show is recorded.
  again.Ad = std::make_shared<qv::AdColonyInterstitial>(qv::AdColonyInterstitial{"a", Constants::CurrencyZoneID});
  clearRecords();
  again.PlayAd();
  again.PlayAd();
  again.Fullad_adc();
  EXPECT_EQ(adCalls("adcolony"), Strings{"show " + Constants::CurrencyZoneID});
}

TEST_F(AdEngineTest, AThrowingHandlerNeverReachesTheCallerOfARewardedRequest) {
  answerLists("", "", "3");
  AdEngine& e = boot();
  int key = 0;
  AdEngine::OnLoadingAd.add(&key, [] { throw std::runtime_error("handler failed"); });
  EXPECT_NO_THROW(e.videoAd());
  // OnLoadingAd is static and outlives this test: left in place, the throwing handler would also
  // run for later video requests in the same process.
  AdEngine::OnLoadingAd.remove(&key);
}

}  // namespace
