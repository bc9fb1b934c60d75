// The Vantor Ads wrapper against the test-mode SDK: initialisation, the banner's
// load-then-show rhythm, placements reported back to the ad engine, the reward flag,
// and callbacks for placements it does not know.
#include "shell/ads_manager.h"

#include <gtest/gtest.h>

#include "ads/ad_engine.h"
#include "ads/sdk/ad_call_log.h"
#include "ads/sdk/ad_services.h"
#include "ads/sdk/ad_settings.h"
#include "ads/sdk/vantor_ads_sdk.h"
#include "core/vantor_analytics.h"
#include "platform/core/engine.h"
#include "platform/services/analytics.h"
#include "support/harness.h"

namespace {

using VantorAds::AdsManager;
using VantorAds::BannerPos;

// Puts the Vantor wrapper, the ad engine and a scripted SDK into one scene and reads the outcome
// from the SDK call log, the recorded analytics events and static flags such as startappReward.
// Where the SDK takes part, a test scripts its answer, calls the wrapper and steps frames so that
// the callbacks arrive. Tests that need a ready SDK go through initialise(), while others call the
// listeners directly and need no initialisation.
class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing listens there: the ad engine's server requests fail at once.
    ASSERT_TRUE(qv::setAdServerBase("http://127.0.0.1:9"));
    auto analytics = std::make_unique<qv::RecordingAnalytics>();
    // Taken before the move, since the engine owns the recorder afterwards and analytics_ merely
    // points at it.
    analytics_ = analytics.get();
    h_.engine().set<qv::Analytics>(std::move(analytics));
    qv::installAdServices(h_.engine());
    h_.addScene("ads", [this](qv::Engine& e) {
      e.createObject("Vantor_Analytics").addComponent<Vantor_Analytics>();
      engine_ = &e.createObject("AdEngine").addComponent<AdEngine>();
      ads_ = &e.createObject("AdsManager").addComponent<AdsManager>();
      ads_->_androidGameId = "1234567";
    });
    h_.start("ads");
    h_.step();
    sdk().script("init", "silent");  // the ad engine's own set-up must not initialise for us
    qv::adCallLog().clear();
  }
  // Throws std::bad_cast if some other SDK is installed, so a wrong set-up fails here rather than
  // in an odd result later.
  qv::TestVantorAdsSdk& sdk() { return dynamic_cast<qv::TestVantorAdsSdk&>(qv::vantorAdsSdk()); }
  [[nodiscard]] std::vector<std::string> calls() { return qv::adCallLog().lines("vantor"); }
  // The ASSERT returns from this helper alone; the calling test carries on after a failure. The
  // log is cleared last, so expected call lists leave out the initialize line.
  void initialise() {
    sdk().script("init", "complete");
    ads_->InitializeAds();
    h_.step(2);
    ASSERT_TRUE(AdsManager::isInitializeAds);
    qv::adCallLog().clear();
  }
  // The analytics texts the wrapper recorded, in order.
  [[nodiscard]] std::vector<std::string> recorded() {
    std::vector<std::string> out;
    // Each matching event must carry its text as the first parameter: at(0) throws on an empty
    // list and std::get throws on another type.
    for (const auto& e : analytics_->events())
      if (e.name == "Vantor Ads Callback") out.push_back(std::get<std::string>(e.params.at(0).second));
    return out;
  }

  qvtest::Harness h_;
  qv::RecordingAnalytics* analytics_ = nullptr;
  AdEngine* engine_ = nullptr;
  AdsManager* ads_ = nullptr;
};

TEST_F(AdsManagerTest, UsesTheAndroidPlacementsAndInitialisesOnce) {
  EXPECT_EQ(ads_->_bannerId, "Banner_Android");
  EXPECT_EQ(ads_->_interstitialId, "Interstitial_Android");
  EXPECT_EQ(ads_->_rewardedId, "Rewarded_Android");
  EXPECT_EQ(VantorAds::AdsManagerLink::instance() != nullptr, true);

  sdk().script("init", "fail");
  ads_->InitializeAds();
  h_.step(2);
  EXPECT_FALSE(AdsManager::isInitializeAds) << "a failure leaves the next call to try again";
  sdk().script("init", "complete");
  ads_->InitializeAds();
  ads_->InitializeAds();  // still pending: asks again
  h_.step(2);
  EXPECT_TRUE(AdsManager::isInitializeAds);
  // Already initialised, so this call adds no line: the three in the log are the failed try, the
  // second try and the repeat made while that one was pending.
  ads_->InitializeAds();
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"initialize 1234567 test per-placement", "initialize 1234567 test per-placement",
                                      "initialize 1234567 test per-placement"}));
}

TEST_F(AdsManagerTest, FirstShowBannerOnlyStartsInitialisation) {
  sdk().script("init", "complete");
  ads_->ShowBanner(BannerPos::Bottom_Center);
  EXPECT_EQ(calls(), (std::vector<std::string>{"initialize 1234567 test per-placement"}));
}

TEST_F(AdsManagerTest, BannerLoadsOnOneShowAndAppearsAtTheNext) {
  initialise();
  // The first call sets the position and starts a load, and finishing that load does not show
  // anything. The second call finds the banner loaded and shows it.
  ads_->ShowBanner(BannerPos::Bottom_Center);
  h_.step(2);
  EXPECT_FALSE(sdk().bannerVisible()) << "a banner that finished loading stays invisible";
  ads_->ShowBanner(BannerPos::Bottom_Center);
  EXPECT_TRUE(sdk().bannerVisible());
  EXPECT_EQ(calls(), (std::vector<std::string>{"banner-position bottom-center", "banner-load Banner_Android",
                                               "banner-show Banner_Android"}));

  qv::adCallLog().clear();
  // A new position discards the loaded banner, so the load-then-show pair starts over.
  ads_->ShowBanner(BannerPos::Top_Center);
  EXPECT_FALSE(sdk().bannerVisible());
  EXPECT_EQ(calls(), (std::vector<std::string>{"banner-hide destroy", "banner-position top-center",
                                               "banner-load Banner_Android"}));
  h_.step(2);
  EXPECT_FALSE(sdk().bannerVisible());
  ads_->ShowBanner(BannerPos::Top_Center);
  EXPECT_TRUE(sdk().bannerVisible());
  EXPECT_EQ(sdk().bannerPosition(), qv::VantorBannerPosition::TopCenter);

  ads_->HideBanner();
  EXPECT_FALSE(sdk().bannerVisible());
  ads_->ShowBanner(BannerPos::Top_Center);
  EXPECT_TRUE(sdk().bannerVisible()) << "a hidden banner is kept for the next show";
}

TEST_F(AdsManagerTest, HideBannerWithoutALoadedBannerDoesNothing) {
  initialise();
  ads_->HideBanner();
  EXPECT_TRUE(calls().empty());
}

TEST_F(AdsManagerTest, InterstitialLoadsThenTheAdEngineShowsIt) {
  initialise();
  engine_->fullAdId = 3;
  int loadedEvents = 0;
  AdEngine::OnInterAdLoaded.add(this, [&] { ++loadedEvents; });
  ads_->LoadInterstitial();
  // The test-mode interstitial takes 1 to 3 s to load, as a real network's does.
  h_.step(3);
  EXPECT_EQ(loadedEvents, 0);
  // Waiting for the longest load time makes the result independent of how long this load takes.
  h_.seconds(static_cast<float>(qv::TestAdLoadTimes::kMaxSeconds));
  EXPECT_EQ(loadedEvents, 1);
  // Show follows the loaded callback without a call from the test: the ad engine hears of the load
  // and asks for the show itself.
  EXPECT_EQ(recorded(),
            (std::vector<std::string>{"Interstitial_Android :Load ", "Interstitial_Android :OnVantorAdsAdLoaded ",
                                      "Interstitial_Android :Show ", "Interstitial_Android :OnVantorAdsShowStart ",
                                      "Interstitial_Android :OnVantorAdsShowComplete "}));
  EXPECT_FALSE(AdEngine::startappReward);
}

TEST_F(AdsManagerTest, ACompletedRewardedViewGrantsOnlyARequestMadeForAReward) {
  struct Case {
    bool rewardedAd;
    const char* result;
    bool granted;
  };
  for (const Case c : {Case{true, "complete", true}, Case{false, "complete", false}, Case{true, "skip", false},
                       Case{true, "show-fail", false}}) {
    SCOPED_TRACE(testing::Message() << "rewardedAd " << c.rewardedAd << ", " << c.result);
    initialise();
    // Static, so a grant from the row before would otherwise still be set.
    AdEngine::startappReward = false;
    engine_->rewardAdId = 3;
    engine_->rewardedAd = c.rewardedAd;
    sdk().script("rewarded", c.result);
    ads_->LoadRewarded();
    h_.step(3);
    EXPECT_EQ(AdEngine::startappReward, c.granted);
    // Has force in the granted row alone, where rewardedAd must have dropped back to false; in the
    // other rows the condition is false whatever the flag holds.
    EXPECT_FALSE(engine_->rewardedAd && c.granted) << "the request's flag is spent";
  }
}

TEST_F(AdsManagerTest, ASecondCompletionForTheSameRequestGrantsNothingMore) {
  engine_->rewardedAd = true;
  ads_->rewardVantor->OnVantorAdsShowComplete("Rewarded_Android", qv::VantorAdsShowCompletionState::Completed);
  ASSERT_TRUE(AdEngine::startappReward);
  // Cleared by hand, because a second grant could not be told from the first while the flag was
  // still true.
  AdEngine::startappReward = false;
  ads_->rewardVantor->OnVantorAdsShowComplete("Rewarded_Android", qv::VantorAdsShowCompletionState::Completed);
  EXPECT_FALSE(AdEngine::startappReward);
}

TEST_F(AdsManagerTest, CallbacksForAnotherPlacementChangeAndRecordNothing) {
  engine_->rewardedAd = true;
  for (auto* listener :
       std::initializer_list<qv::VantorAdsLoadListener*>{ads_->intersitialVantor.get(), ads_->rewardVantor.get()}) {
    // Placement ids are compared exactly: a different case here and a trailing space further down
    // both count as foreign.
    listener->OnVantorAdsAdLoaded("rewarded_android");
    listener->OnVantorAdsFailedToLoad("Other", qv::VantorAdsLoadError::NoFill, "");
  }
  ads_->rewardVantor->OnVantorAdsShowComplete("Rewarded_Android ", qv::VantorAdsShowCompletionState::Completed);
  ads_->intersitialVantor->OnVantorAdsShowStart("Banner_Android");
  EXPECT_TRUE(recorded().empty());
  EXPECT_FALSE(AdEngine::startappReward);
  EXPECT_TRUE(engine_->rewardedAd);
}

TEST_F(AdsManagerTest, WhenBothPlacementsShareAnIdEachListenerReportsItsOwnKind) {
  // awake reads the ids when it makes the listeners, so they must be changed before it runs again.
  // With equal ids the placement text cannot tell the two kinds apart, and each listener has to
  // raise its own event.
  ads_->_androidInterUnitId = ads_->_androidRewardUnitId = "Shared";
  ads_->awake();  // listeners made again with the shared id
  int inter = 0, video = 0;
  AdEngine::OnInterAdLoaded.add(this, [&] { ++inter; });
  AdEngine::OnAdLoaded.add(this, [&] { ++video; });
  ads_->intersitialVantor->OnVantorAdsAdLoaded("Shared");
  EXPECT_EQ(inter, 1);
  EXPECT_EQ(video, 0);
  ads_->rewardVantor->OnVantorAdsAdLoaded("Shared");
  EXPECT_EQ(video, 1);
}

}  // namespace
