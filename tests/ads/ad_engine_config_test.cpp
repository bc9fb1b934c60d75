// The ad engine's start-up: the device profile, the sign-in, the probe and the
// three configuration requests against a real server, and every way the server
// can fail them.
#include <gtest/gtest.h>

#include "ad_engine_fixture.h"
#include "platform/core/java_bridge.h"
#include "platform/render/screen.h"
#include "platform/services/desktop_host_activity.h"

namespace {

using qvtest::AdEngineTest;

// The fields in the order they go into the request body. The server keeps a form as a vector of
// pairs, so comparing against this list also catches a field sent out of place.
const std::vector<std::string> kFieldOrder{"id", "AppId", "appver", "osver", "model", "appname", "language"};

// Drops the values but keeps order and repeats, so a missing, doubled or moved field makes the
// result differ from kFieldOrder.
std::vector<std::string> names(const std::vector<std::pair<std::string, std::string>>& form) {
  std::vector<std::string> out;
  for (auto& [k, v] : form) out.push_back(k);
  return out;
}

TEST_F(AdEngineTest, SendsTheProfileInSevenOrderedFieldsToEachEndpointAndProbesOnce) {
  // Registers the player class that the profile's first Java step needs. Without it that step
  // throws and the fields go out empty, as the next test shows.
  qv::DesktopHostActivity::install(qv::service<qv::JavaBridge>(), h.dataDir());
  dev->language = "German";
  // The spaces and the & must survive form encoding: a bare & would end the osver field early and
  // start a new one.
  dev->os = "Linux 6.1 & more";
  dev->model = "Desk top";
  dev->uniqueId = "9f86d081884c7d65";
  answerLists("3", "3~1", "3");
  AdEngine& e = boot();

  EXPECT_EQ(e.packageName, qv::DesktopHostActivity::kPackageName);
  EXPECT_EQ(e.versionName, QV_VERSION);
  EXPECT_EQ(AdEngine::GetVersionName(), QV_VERSION);
  EXPECT_EQ(e.url, server.base() + "/android/jsads1.aspx");
  EXPECT_EQ(qv::engine().get<qv::Screen>().sleepTimeout(), qv::Screen::kNeverSleep);

  std::vector<std::string> posted;
  int probes = 0;
  for (const auto& r : server.seen()) {
    // The probe is the one GET and carries no form, so it is counted here and skips the field
    // checks below.
    if (r.method == "GET") {
      ++probes;
      EXPECT_EQ(r.path, "/android/jsads1.aspx");
      continue;
    }
    posted.push_back(r.path);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"id", "9f86d081884c7d65"}, {"AppId", "7654"},       {"appver", QV_VERSION}, {"osver", "Linux 6.1 & more"},
        {"model", "Desk top"},      {"appname", "Quorvane"}, {"language", "German"}};
    EXPECT_EQ(r.form, expected);
  }
  EXPECT_EQ(probes, 1);
  // Sorted because the three posts may reach the server in any order.
  std::sort(posted.begin(), posted.end());
  EXPECT_EQ(posted, (std::vector<std::string>{"/sdk/banner.aspx", "/sdk/inter.aspx", "/sdk/reward.aspx"}));

  // The dump's http list holds the same requests.
  ASSERT_EQ(qv::httpClient().log().size(), 4u);
  // Four entries are one probe and three posts, with the probe logged first.
  EXPECT_EQ(qv::httpClient().log()[0].method, "GET");
}

TEST_F(AdEngineTest, AProfileThatFailsAtTheJavaStepSendsEveryFieldButTheAppIdEmpty) {
  // No player class is registered: the very first bridge step throws.
  answerLists("3", "3~1", "3");
  AdEngine& e = boot();
  EXPECT_EQ(e.versionName, "");
  EXPECT_NE(AdEngine::GetVersionName().find("qv.engine.Player"), std::string::npos)
      << "the failure's text instead of a version";
  for (const auto& r : server.seen()) {
    if (r.method != "POST") continue;
    EXPECT_EQ(names(r.form), kFieldOrder);
    for (const auto& [k, v] : r.form) EXPECT_EQ(v, k == "AppId" ? "7654" : "") << k;
  }
}

// The boot leaves the allow-lists alone, and of the networks in these replies only 3 passes. In
// "4#3#3~2" the part before ~ is the list, where 4 is dropped and the repeated 3 stays, and the 2
// after it becomes fulladType. In "6#3#x#3" the 3 behind the unreadable x does not reach the list.
TEST_F(AdEngineTest, RepliesBecomeFilteredListsAndEachFormatIsSetUp) {
  answerLists("3#6#4", "4#3#3~2", "6#3#x#3");
  AdEngine& e = boot();
  EXPECT_EQ(e.bannerPriority, (std::vector<int>{3}));
  EXPECT_EQ(e.fulladPriority, (std::vector<int>{3, 3}));
  EXPECT_EQ(e.fulladType, 2);
  EXPECT_EQ(e.videoadPriority, (std::vector<int>{3}));
  EXPECT_TRUE(e.vantorad);
  EXPECT_FALSE(e.adCol);
  EXPECT_FALSE(e.facebook);
  EXPECT_EQ(adCalls("adcolony"), std::vector<std::string>{}) << "this build initialises no other network";
  EXPECT_EQ(adCalls("facebook"), std::vector<std::string>{});
  // One call for each of the three formats. Nothing sets the fake's initialized flag, so it
  // reports false throughout.
  EXPECT_EQ(std::count(vantor.calls.begin(), vantor.calls.end(), "InitializeAds"), 3);
}

// Both networks in "6#4" are filtered out, yet bannerId still becomes 3 and the wrapper is
// initialised once. UnHideAds then finds no list to work from and asks the wrapper for nothing
// more.
TEST_F(AdEngineTest, AListTheFilterEmptiesStillInitialisesTheDefaultBannerNetwork) {
  answerLists("6#4", "", "");
  AdEngine& e = boot();
  EXPECT_TRUE(e.bannerPriority.empty());
  EXPECT_EQ(e.bannerId, 3);
  EXPECT_EQ(vantor.calls, std::vector<std::string>{"InitializeAds"});
  e.UnHideAds();
  EXPECT_FALSE(e.is_banner) << "no banner without a list";
  EXPECT_EQ(vantor.calls, std::vector<std::string>{"InitializeAds"});
}

// However the server fails, every format is configured, with an empty list, and
// the frames keep coming.
TEST_F(AdEngineTest, EveryServerFailureConfiguresTheFormatWithAnEmptyList) {
  qv::HttpOptions o;
  // The "never" reply is held open until the server stops, so only this limit ends it. It must
  // stay well below the ten seconds the loop further down waits.
  o.totalTimeoutMs = 500;
  h.engine().set<qv::HttpClient>(std::make_unique<qv::HttpClient>(o));
  bool first = true;
  for (const char* how : {"500", "garbage", "empty", "never", "dropped", "huge"}) {
    SCOPED_TRACE(how);
    // The three requests all go to the misbehaving endpoint.
    ASSERT_TRUE(qv::setAdServerBase(server.base() + "/fail/" + how));
    if (first) {
      h.start("Ads");
    } else {
      h.engine().loadScene("Ads");  // a fresh engine each time
      h.step();
    }
    first = false;
    AdEngine* e = AdEngine::_instance.get();
    ASSERT_NE(e, nullptr);
    // Marks that only the set-up of an empty list puts back to 3.
    e->bannerId = e->fullAdId = e->rewardAdId = 9;
    const long long before = h.engine().frame();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Runs until all three marks are gone. The deadline turns a format that is never configured
    // into failed checks below instead of a hang.
    while (std::chrono::steady_clock::now() < until && (e->bannerId == 9 || e->fullAdId == 9 || e->rewardAdId == 9)) {
      h.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(e->bannerId, 3);
    EXPECT_EQ(e->fullAdId, 3);
    EXPECT_EQ(e->rewardAdId, 3);
    EXPECT_TRUE(e->bannerPriority.empty());
    EXPECT_TRUE(e->fulladPriority.empty());
    EXPECT_TRUE(e->videoadPriority.empty());
    // With no usable reply the type is 1.
    EXPECT_EQ(e->fulladType, 1);
    EXPECT_GT(h.engine().frame(), before);
    // The record is not cleared between rounds, so this covers every failure tried so far.
    EXPECT_EQ(vantor.calls, std::vector<std::string>{});
  }
}

TEST(AdServerAddress, OnlyWebAddressesWithAHostAreTaken) {
  qvtest::Harness h;
  std::string error;
  EXPECT_TRUE(qv::setAdServerBase("http://127.0.0.1:8080/"));
  // The base loses its trailing slash when stored, since the paths bring their own; otherwise the
  // address would hold "//sdk".
  EXPECT_EQ(qv::adServerEndpoint(qv::kBannerConfigPath), "http://127.0.0.1:8080/sdk/banner.aspx");
  // In turn: two wrong schemes, two addresses without a host, a space in the host, no scheme at
  // all, and a query.
  for (const char* bad : {"ftp://x", "file:///etc/passwd", "http://", "https:///x", "http://a b", "x", "http://h/?q"}) {
    EXPECT_FALSE(qv::setAdServerBase(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(qv::adServerBase(), "http://127.0.0.1:8080") << "a refused address leaves the one in use";
  EXPECT_TRUE(qv::setAdServerBase(""));
  EXPECT_EQ(qv::adServerBase(), qv::kDefaultAdServerBase);
}

TEST_F(AdEngineTest, SignInSetsIsLoginOnlyOnSuccessAndLoginAnswersAtOnce) {
  // Set before boot, because the engine signs in by itself while starting.
  players->signInSucceeds = false;
  AdEngine& e = boot();
  EXPECT_FALSE(e.is_login);
  players->signInSucceeds = true;
  EXPECT_FALSE(e.Login()) << "the value at the moment of the call";
  settle();
  EXPECT_TRUE(e.is_login);
  players->signInSucceeds = false;
  // Returns the true left by the previous sign-in, although the request it starts is about to
  // fail.
  EXPECT_TRUE(e.Login());
  settle();
  EXPECT_FALSE(e.is_login) << "Login takes the reported result, also a failure";
  // One request from the start-up and one from each Login call.
  EXPECT_EQ(players->requests(), 3);
}

TEST_F(AdEngineTest, TheReplacedEngineIsNoLongerTheInstance) {
  AdEngine& first = boot();
  EXPECT_EQ(AdEngine::_instance.get(), &first);
  h.engine().createObject("Second").addComponent<AdEngine>();
  // The new component takes over as soon as it is added, with no frame in between. Only the
  // address of the first engine is used here, so the check does not depend on that engine still
  // being alive.
  EXPECT_NE(AdEngine::_instance.get(), &first);
}

}  // namespace
