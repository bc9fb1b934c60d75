// The banner: shown through the current network, moving on and wrapping round
// its list when a network fails, and hidden on every network.
#include <gtest/gtest.h>

#include "ad_engine_fixture.h"
#include "ads/constants.h"

namespace {

using qvtest::AdEngineTest;
using Strings = std::vector<std::string>;

// The test calls h.start itself because boot() would run configure() straight away and leave no
// gap between the engine's creation and its first reply.
TEST_F(AdEngineTest, BannerBeforeItsConfigurationDoesNothing) {
  answerLists("3", "", "");
  h.start("Ads");
  AdEngine& e = *AdEngine::_instance.get();
  // With no list yet, UnHideAds leaves is_banner false, and the call is not remembered. If it
  // were, the reply "3" would be followed by a ShowBanner after InitializeAds.
  e.UnHideAds();  // before the first frame: no reply yet
  EXPECT_FALSE(e.is_banner);
  configure();
  EXPECT_FALSE(e.is_banner);
  EXPECT_EQ(vantor.calls, Strings{"InitializeAds"}) << "no banner is asked for";
}

TEST_F(AdEngineTest, BannerMovesFromVantorAdsToFacebookAndWrapsBack) {
  answerLists("3#6", "", "");
  // The build's own allow-list holds only 3, so without this widening the 6 would be filtered out
  // and the banner would have nowhere to move.
  AdEngine& e = boot([](AdEngine& x) { x.BannersdkArray = {3, 6}; });
  clearRecords();
  e.UnHideAds();
  EXPECT_TRUE(e.is_banner);
  EXPECT_EQ(vantor.calls, Strings{"ShowBanner Bottom_Center"});
  e.UnHideAdsTop(false);
  EXPECT_EQ(vantor.calls.back(), "ShowBanner Top_Center") << "the Vantor Ads banner always goes to the top";

  // The failure takes one step, index 0 to 1 and bannerId 3 to 6, and initialises the new network.
  // It does not show a banner there: that waits for the next UnHideAds.
  e.Banner_load_failed();  // the wrapper's banner error
  EXPECT_EQ(e.bannerId, 6);
  settle();
  EXPECT_EQ(adCalls("facebook"), Strings{"initialize"});
  EXPECT_TRUE(fb->isInitialized());

  clearRecords();
  e.UnHideAds();
  settle();
  const std::string p(qv::kFacebookBannerPlacement);
  // The order matters as well as the content: the engine registers itself on the new view before
  // loading it, and the show comes last.
  EXPECT_EQ(adCalls("facebook"), (Strings{"banner-create " + p + " 50", "banner-register " + p + " AdEngine",
                                          "banner-load " + p, "banner-show " + p + " bottom"}));
  EXPECT_EQ(e.currentAdViewPosition, qv::FbAdPosition::BOTTOM);

  // Each show makes a new view; a failing one is forgotten and the banner wraps to 3.
  clearRecords();
  // The script is set before UnHideAds so that it applies to the view that call creates.
  fb->script("banner", "fail");
  e.UnHideAds();
  settle();
  EXPECT_EQ(adCalls("facebook").front(), "banner-dispose " + p) << "the previous view is released first";
  EXPECT_EQ(e.adView, nullptr);
  // The step from index 1 of a two-entry list wraps to index 0, which is network 3 again. As
  // above, moving only initialises the network, so the record holds InitializeAds and no
  // ShowBanner.
  EXPECT_EQ(e.bannerId, 3);
  EXPECT_EQ(e.bannerPriorityIndex, 0);
  EXPECT_EQ(vantor.calls, Strings{"InitializeAds"});

  // The network stays across hide and show.
  e.HideAds();
  e.UnHideAds();
  EXPECT_EQ(vantor.calls.back(), "ShowBanner Bottom_Center");
}

// Repeated entries are kept as separate places in the list. With "3#3" the returned network is 3
// after every step, so only bannerPriorityIndex, going 0, 1, 0, shows that the rotation moves.
TEST_F(AdEngineTest, BannerRotationOverRepeatedEntriesAndAStrayFailureWithNoList) {
  answerLists("3#3", "", "");
  AdEngine& e = boot();
  EXPECT_EQ(e.change_bannerPriority(), 3);
  EXPECT_EQ(e.bannerPriorityIndex, 1);
  EXPECT_EQ(e.change_bannerPriority(), 3);
  EXPECT_EQ(e.bannerPriorityIndex, 0);

  // A failure report while the list is empty leaves the banner where it is.
  e.bannerPriority.clear();
  e.Banner_load_failed();
  EXPECT_EQ(e.bannerId, 3);
  EXPECT_EQ(e.bannerPriorityIndex, 0);
}

TEST_F(AdEngineTest, AdColonyBannerWaitsForTheConfigurationUnlessHiddenMeanwhile) {
  answerLists("4", "", "");
  // A silent script leaves the configure call unanswered, so the test decides when the
  // configuration completes by raising onConfigured itself.
  adcolony->script("config", "silent");
  AdEngine& e = boot([](AdEngine& x) { x.BannersdkArray = {4}; });
  EXPECT_EQ(adCalls("adcolony").size(), 1u) << "configure";
  e.UnHideAds();
  // The flag records that a banner is wanted even though no request can be made yet; the
  // completion handler acts on it later.
  EXPECT_TRUE(e.is_banner);
  settle();
  EXPECT_EQ(adCalls("adcolony").size(), 1u) << "nothing is requested before the configuration completes";

  // The completion shows the wanted banner.
  adcolony->onConfigured.raise(nullptr);
  EXPECT_FALSE(AdEngine::is_ADC_Configured) << "a report without zones configures nothing";
  const std::vector<qv::AdColonyZone> zones{{Constants::AdViewZoneID}};
  adcolony->onConfigured.raise(&zones);
  EXPECT_TRUE(AdEngine::is_ADC_Configured);
  // UnHideAds is not called again, so this request comes from the completion handler.
  EXPECT_EQ(adCalls("adcolony").back(), "request-ad-view " + Constants::AdViewZoneID + " bottom");
}

TEST_F(AdEngineTest, AdColonyBannerHiddenBeforeTheConfigurationIsNeverRequested) {
  answerLists("4", "", "");
  adcolony->script("config", "silent");
  AdEngine& e = boot([](AdEngine& x) { x.BannersdkArray = {4}; });
  e.UnHideAds();
  // HideAds withdraws the wish before the completion arrives. The handler has to look at the flag
  // as it is then, not at the earlier UnHideAds.
  e.HideAds();
  const std::vector<qv::AdColonyZone> zones{{Constants::AdViewZoneID}};
  adcolony->onConfigured.raise(&zones);  // the configuration completes now
  settle();
  EXPECT_TRUE(AdEngine::is_ADC_Configured);
  EXPECT_EQ(adCalls("adcolony").size(), 1u) << "configure only";
}

// Unlike the Facebook banner, which releases its previous view on each show, an AdColony show adds
// a view to arrayList. One hide must therefore empty the whole list, or a view would stay on
// screen with is_banner false.
TEST_F(AdEngineTest, TwoAdColonyBannersAreBothDestroyedByTheNextHide) {
  answerLists("4", "", "");
  AdEngine& e = boot([](AdEngine& x) { x.BannersdkArray = {4}; });
  settle();
  ASSERT_TRUE(AdEngine::is_ADC_Configured);
  e.UnHideAds();
  e.UnHideAdsTop(true);
  settle();
  ASSERT_EQ(e.arrayList.size(), 2u);
  EXPECT_EQ(adcolony->liveViews().size(), 2u);
  e.HideAds();
  EXPECT_TRUE(e.arrayList.empty());
  EXPECT_TRUE(adcolony->liveViews().empty());
  EXPECT_FALSE(e.is_banner);
}

TEST_F(AdEngineTest, AdColonyBannerFailuresMoveTheBannerOnOncePerReport) {
  answerLists("4#6#3", "", "");
  AdEngine& e = boot([](AdEngine& x) { x.BannersdkArray = {3, 4, 6}; });
  // A second set-up that reaches AdColony before it has answered must not double its handlers.
  e.ConfigureAds();
  settle();
  adcolony->script("banner", "fail");
  e.UnHideAds();
  settle();
  // The list is 4, 6, 3. One step from 4 gives 6, while a handler registered twice would step
  // twice and end on 3.
  EXPECT_EQ(e.bannerId, 6) << "one failed view, one step";
  // The network and its index are put back together, since bannerId chooses who is asked and
  // bannerPriorityIndex decides where the next step lands.
  e.bannerId = 4;
  e.bannerPriorityIndex = 0;
  adcolony->script("banner", "unreadable");
  e.UnHideAds();
  settle();
  EXPECT_EQ(e.bannerId, 6) << "a report the layer cannot read moves the banner on too";
}

TEST_F(AdEngineTest, HideTellsEveryNetworkAndWithNothingShownChangesOnlyTheFlag) {
  answerLists("3", "", "");
  AdEngine& e = boot();
  clearRecords();
  e.HideAds();
  EXPECT_EQ(vantor.calls, Strings{}) << "the wrapper is not initialised";
  // InitializeAds on the fake only records the call, so the test sets the flag by hand. HideBanner
  // is sent only while the wrapper reports itself initialised.
  vantor.initialized = true;
  e.UnHideAds();
  e.HideAds();
  EXPECT_EQ(vantor.calls, (Strings{"ShowBanner Bottom_Center", "HideBanner"}));
  EXPECT_FALSE(e.is_banner);
}

TEST_F(AdEngineTest, FacebookBannerPositionCyclesBackToWhereItStarted) {
  answerLists("6", "", "");
  AdEngine& e = boot([](AdEngine& x) { x.BannersdkArray = {6}; });
  e.UnHideAds();
  settle();
  const auto start = e.currentAdViewPosition;
  clearRecords();
  // The cycle from the bottom is y=100, top, bottom. Each step shows the existing view again at
  // the new place, so no create or load appears in the record.
  e.ChangePosition();
  e.ChangePosition();
  e.ChangePosition();
  EXPECT_EQ(e.currentAdViewPosition, start);
  const std::string p(qv::kFacebookBannerPlacement);
  EXPECT_EQ(adCalls("facebook"),
            (Strings{"banner-show " + p + " y=100", "banner-show " + p + " top", "banner-show " + p + " bottom"}));
}

}  // namespace
