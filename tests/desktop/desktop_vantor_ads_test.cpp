// The desktop's test ads as a person meets them in the window: the banner at
// its position, the interstitial's close that waits 3 s, the rewarded video's
// 5 s countdown, clicks kept from the game underneath, and every result told
// to the game in a later frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/desktop_vantor_ads_sdk.h"
#include "desktop_fixture.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace {

using qv::DesktopVantorAdsSdk;
using qvtest::pixelAt;
using qvtest::pushKey;
using qvtest::pushMouse;
using qvtest::Rgb;

void greyScene(qv::Engine& e) { qvtest::addMainCamera(e, {0.5f, 0.5f, 0.5f, 1}); }

// Everything the SDK tells the game, with the frame it came in.
struct Heard final : qv::VantorAdsInitializationListener, qv::VantorAdsLoadListener, qv::VantorAdsShowListener {
  std::vector<std::pair<std::string, long long>> calls;
  void note(std::string what) { calls.emplace_back(std::move(what), qv::Engine::current().frame()); }
  void OnInitializationComplete() override { note("init"); }
  void OnInitializationFailed(qv::VantorAdsInitializationError, const std::string&) override { note("init-failed"); }
  void OnVantorAdsAdLoaded(const std::string& id) override { note("loaded " + id); }
  void OnVantorAdsFailedToLoad(const std::string& id, qv::VantorAdsLoadError, const std::string&) override {
    note("load-failed " + id);
  }
  void OnVantorAdsShowFailure(const std::string& id, qv::VantorAdsShowError e, const std::string&) override {
    note("show-failed " + id + (e == qv::VantorAdsShowError::AlreadyShowing ? " already-showing" : ""));
  }
  void OnVantorAdsShowStart(const std::string& id) override { note("start " + id); }
  void OnVantorAdsShowClick(const std::string& id) override { note("click " + id); }
  void OnVantorAdsShowComplete(const std::string& id, qv::VantorAdsShowCompletionState s) override {
    note("complete " + id +
         (s == qv::VantorAdsShowCompletionState::Completed ? " completed"
          : s == qv::VantorAdsShowCompletionState::Skipped ? " skipped"
                                                           : " unknown"));
  }
  [[nodiscard]] std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.first);
    return out;
  }
};

class DesktopVantorAds : public qvtest::DesktopTest {
 protected:
  bool openAds() {
    if (!open(greyScene)) return false;
    sdk = dynamic_cast<DesktopVantorAdsSdk*>(engine().find<qv::VantorAdsSdk>());
    EXPECT_NE(sdk, nullptr) << "the desktop does not install its test ads";
    if (!sdk) return false;
    heard = std::make_shared<Heard>();
    sdk->initialize("game", true, true, heard);
    frames(1);
    return sdk->isInitialized();
  }
  // Loads a placement, waits for its answer (an interstitial takes its 1 to 3
  // s, as a real network does), and opens its view inside a frame, as the game does.
  void showPlacement(const std::string& id) {
    sdk->load(id, heard);
    for (int i = 0; i < 4 * 60 && !heardSomething("loaded " + id); ++i) frames(1);
    ASSERT_TRUE(heardSomething("loaded " + id));
    sdk->show(id, heard);
    shownAt = engine().frame();
  }
  void clickClose() {
    const qv::Rect c = sdk->closeRect();
    click(static_cast<int>(c.x + c.width / 2), static_cast<int>(c.y + c.height / 2));
  }
  bool heardSomething(const std::string& what) const {
    for (auto& c : heard->calls)
      if (c.first == what) return true;
    return false;
  }
  long long frameOf(const std::string& what) const {
    for (auto& c : heard->calls)
      if (c.first == what) return c.second;
    return -1;
  }

  DesktopVantorAdsSdk* sdk = nullptr;
  std::shared_ptr<Heard> heard;
  long long shownAt = 0;
};

struct BannerCase {
  const char* name;
  qv::VantorBannerPosition position;
  int top;  // picture rows the strip covers on 800 x 480
};

class BannerPosition : public DesktopVantorAds, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerPosition, TheStripShowsThereWhileShownAndKeepsItsClicks) {
  const BannerCase bc = GetParam();
  if (!openAds()) return;
  sdk->bannerSetPosition(bc.position);
  int clicks = 0;
  sdk->bannerLoad("Banner_Android", {});
  EXPECT_FALSE(sdk->bannerIsLoaded()) << "loaded inside the call that asked";
  frames(1);
  ASSERT_TRUE(sdk->bannerIsLoaded());
  sdk->bannerShow("Banner_Android", {[&] { ++clicks; }, {}, {}});
  EXPECT_EQ(sdk->bannerRect(), (qv::Rect{240, static_cast<float>(bc.top), 320, 50}));

  const qv::Picture shown = game->framePicture(1.0 / 60);
  const Rgb grey = pixelAt(shown, 100, 240);
  // Picture rows run bottom up. Inside the strip, clear of its text: light.
  const int stripRow = 480 - (bc.top + 40);
  EXPECT_GT(pixelAt(shown, 540, stripRow).r, 220);
  EXPECT_GT(pixelAt(shown, 260, 480 - (bc.top + 25)).r, 220);
  // Beside it and on the other edge of the picture: the scene.
  EXPECT_TRUE(qvtest::near(pixelAt(shown, 200, stripRow), grey, 4));
  EXPECT_TRUE(qvtest::near(pixelAt(shown, 540, 480 - (bc.top == 0 ? 455 : 25)), grey, 4));

  // A click on the strip is the banner's; one beside it is the game's.
  qv::Input& in = engine().get<qv::Input>();
  pushMouse(SDL_MOUSEBUTTONDOWN, 400, bc.top + 25);
  frames(1);
  EXPECT_FALSE(in.getMouseButtonDown(0));
  pushMouse(SDL_MOUSEBUTTONUP, 400, bc.top + 25);
  frames(1);
  EXPECT_FALSE(in.getMouseButtonUp(0));
  EXPECT_EQ(clicks, 1);
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, bc.top + 25);
  frames(1);
  EXPECT_TRUE(in.getMouseButtonDown(0));
  pushMouse(SDL_MOUSEBUTTONUP, 100, bc.top + 25);
  frames(1);
  EXPECT_TRUE(in.getMouseButtonUp(0));

  // Hidden, it is gone from the picture and from the pointer's way, and can be shown again.
  sdk->bannerHide(false);
  const qv::Picture hidden = game->framePicture(1.0 / 60);
  EXPECT_TRUE(qvtest::near(pixelAt(hidden, 540, stripRow), grey, 4));
  pushMouse(SDL_MOUSEBUTTONDOWN, 400, bc.top + 25);
  frames(1);
  EXPECT_TRUE(in.getMouseButtonDown(0));
  pushMouse(SDL_MOUSEBUTTONUP, 400, bc.top + 25);
  frames(1);
  EXPECT_TRUE(sdk->bannerIsLoaded());
  sdk->bannerShow("Banner_Android", {});
  EXPECT_TRUE(sdk->bannerVisible());
  sdk->bannerHide(true);
  EXPECT_FALSE(sdk->bannerIsLoaded());
  sdk->bannerShow("Banner_Android", {});
  EXPECT_FALSE(sdk->bannerVisible()) << "a destroyed banner shows only after a new load";
}

INSTANTIATE_TEST_SUITE_P(Positions, BannerPosition,
                         ::testing::Values(BannerCase{"TopCentre", qv::VantorBannerPosition::TopCenter, 0},
                                           BannerCase{"BottomCentre", qv::VantorBannerPosition::BottomCenter, 430}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopVantorAds, TheInterstitialRefusesItsCloseFor3SecondsThenCloses) {
  if (!openAds()) return;
  const Rgb grey = pixelAt(game->framePicture(1.0 / 60), 400, 100);
  showPlacement("Interstitial_Android");
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::Interstitial);
  EXPECT_FALSE(heardSomething("start Interstitial_Android")) << "told inside the call that asked";
  // Full screen: the scene's grey is gone from the whole picture.
  const qv::Picture p = game->framePicture(1.0 / 60);
  EXPECT_GT(frameOf("start Interstitial_Android"), shownAt);
  for (auto [x, y] : {std::pair{10, 10}, {400, 100}, {790, 470}}) EXPECT_LT(pixelAt(p, x, y).r, 40) << x << ", " << y;
  EXPECT_EQ(sdk->countdown(), 3);

  // At about 2.9 s the close button is still a countdown: the click changes nothing.
  while (sdk->viewSeconds() < 2.85) frames(1);
  EXPECT_FALSE(sdk->closeAvailable());
  clickClose();
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::Interstitial);
  EXPECT_FALSE(heardSomething("complete Interstitial_Android completed"));
  // A click elsewhere on the ad is reported as a click and closes nothing.
  click(400, 240);
  EXPECT_TRUE(heardSomething("click Interstitial_Android"));
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::Interstitial);

  frames(5);
  ASSERT_GE(sdk->viewSeconds(), DesktopVantorAdsSdk::kInterstitialCloseAfter);
  EXPECT_TRUE(sdk->closeAvailable());
  const qv::Rect c = sdk->closeRect();
  pushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.x + 20), static_cast<int>(c.y + 20));
  frames(1);
  pushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(c.x + 20), static_cast<int>(c.y + 20));
  const long long before = engine().frame();
  frames(1);
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::None);
  EXPECT_EQ(frameOf("complete Interstitial_Android completed"), before + 1);
  // Gone from the picture.
  const qv::Picture after = game->framePicture(1.0 / 60);
  EXPECT_TRUE(qvtest::near(pixelAt(after, 400, 100), grey, 4));
}

struct RewardedCase {
  const char* name;
  double closeAt;  // < 0: watched to the end
  const char* result;
};

class RewardedVideo : public DesktopVantorAds, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedVideo, CompletesAfterFiveSecondsAndIsSkippedWhenClosedEarly) {
  const RewardedCase rc = GetParam();
  if (!openAds()) return;
  showPlacement("Rewarded_Android");
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::Rewarded);
  EXPECT_EQ(sdk->countdown(), 5);
  EXPECT_TRUE(sdk->closeAvailable()) << "a rewarded video may be left at any time";
  if (rc.closeAt >= 0) {
    while (sdk->viewSeconds() < rc.closeAt) frames(1);
    clickClose();
  } else {
    while (sdk->viewSeconds() < 4.9) frames(1);
    EXPECT_EQ(sdk->countdown(), 1);
    EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::Rewarded);
    EXPECT_TRUE(heard->names().back() == "start Rewarded_Android");
    while (sdk->view() != DesktopVantorAdsSdk::View::None) frames(1);
    const long long closedIn = engine().frame();
    EXPECT_FALSE(heardSomething(rc.result)) << "told in the frame the video ended";
    frames(1);
    EXPECT_EQ(frameOf(rc.result), closedIn + 1);
  }
  frames(1);
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::None);
  EXPECT_EQ(heard->names(),
            (std::vector<std::string>{"init", "loaded Rewarded_Android", "start Rewarded_Android", rc.result}));
}

INSTANTIATE_TEST_SUITE_P(Endings, RewardedVideo,
                         ::testing::Values(RewardedCase{"WatchedToTheEnd", -1, "complete Rewarded_Android completed"},
                                           RewardedCase{"ClosedAtOneSecond", 1, "complete Rewarded_Android skipped"},
                                           RewardedCase{"ClosedJustBeforeTheEnd", 4.8,
                                                        "complete Rewarded_Android skipped"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopVantorAds, NothingOnAFullScreenAdReachesTheGame) {
  if (!openAds()) return;
  qv::Input& in = engine().get<qv::Input>();
  // A press the game already has when the ad comes up is let go without a release.
  pushMouse(SDL_MOUSEBUTTONDOWN, 300, 300);
  frames(1);
  ASSERT_TRUE(in.getMouseButton(0));
  showPlacement("Interstitial_Android");
  pushMouse(SDL_MOUSEBUTTONUP, 300, 300);
  frames(2);
  EXPECT_FALSE(in.getMouseButton(0));
  bool upSeen = in.getMouseButtonUp(0);
  for (int i = 0; i < 3; ++i) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 100 + i * 200, 240);
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    frames(1);
    EXPECT_FALSE(in.getMouseButtonDown(0));
    EXPECT_FALSE(in.getKey("Space"));
    pushMouse(SDL_MOUSEBUTTONUP, 100 + i * 200, 240);
    pushKey(SDL_KEYUP, SDLK_SPACE);
    frames(1);
    upSeen = upSeen || in.getMouseButtonUp(0);
  }
  EXPECT_FALSE(upSeen);
  // The back key is the ad's: refused before 3 s, then it closes the ad, and
  // the game never sees it.
  pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  frames(1);
  pushKey(SDL_KEYUP, SDLK_ESCAPE);
  frames(1);
  EXPECT_FALSE(in.getKeyUp("Escape"));
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::Interstitial);
  while (!sdk->closeAvailable()) frames(1);
  pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  frames(1);
  EXPECT_FALSE(in.getKeyDown("Escape"));
  pushKey(SDL_KEYUP, SDLK_ESCAPE);
  frames(1);
  EXPECT_FALSE(in.getKeyUp("Escape"));
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::None);
  // Closed, the game has its pointer back.
  pushMouse(SDL_MOUSEBUTTONDOWN, 300, 300);
  frames(1);
  EXPECT_TRUE(in.getMouseButtonDown(0));
  pushMouse(SDL_MOUSEBUTTONUP, 300, 300);
  frames(1);
}

TEST_F(DesktopVantorAds, EveryAnswerComesInALaterFrame) {
  if (!openAds()) return;
  EXPECT_EQ(frameOf("init"), 1);
  // Load: the answer is not inside the call, and a show before it is not ready.
  sdk->load("Interstitial_Android", heard);
  sdk->show("Interstitial_Android", heard);
  EXPECT_EQ(heard->names().size(), 1u);
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::None);
  const long long asked = engine().frame();
  frames(1);
  EXPECT_EQ(heard->names(), (std::vector<std::string>{"init", "show-failed Interstitial_Android"}));
  // The interstitial loads in 1 to 3 s of game time, as a real network's does.
  for (int i = 0; i < 4 * 60 && !heardSomething("loaded Interstitial_Android"); ++i) frames(1);
  EXPECT_EQ(heard->names(),
            (std::vector<std::string>{"init", "show-failed Interstitial_Android", "loaded Interstitial_Android"}));
  EXPECT_GE(frameOf("loaded Interstitial_Android") - asked, 60);
  EXPECT_LE(frameOf("loaded Interstitial_Android") - asked, 181);
  // A second show while one is up fails, later; the first goes on.
  sdk->show("Interstitial_Android", heard);
  sdk->load("Rewarded_Android", heard);
  frames(1);
  sdk->show("Rewarded_Android", heard);
  EXPECT_FALSE(heardSomething("show-failed Rewarded_Android already-showing"));
  frames(1);
  EXPECT_TRUE(heardSomething("show-failed Rewarded_Android already-showing"));
  EXPECT_EQ(sdk->view(), DesktopVantorAdsSdk::View::Interstitial);
  // Without initialisation a load fails, in the next frame.
  game.reset();
  qv::resetProcessState();
  if (!open(greyScene)) return;
  auto* fresh = dynamic_cast<DesktopVantorAdsSdk*>(engine().find<qv::VantorAdsSdk>());
  ASSERT_NE(fresh, nullptr);
  auto other = std::make_shared<Heard>();
  fresh->load("Rewarded_Android", other);
  fresh->bannerLoad("Banner_Android", {{}, [&](const std::string&) { other->note("banner-failed"); }});
  EXPECT_TRUE(other->calls.empty());
  frames(1);
  EXPECT_EQ(other->names(), (std::vector<std::string>{"load-failed Rewarded_Android", "banner-failed"}));
}

}  // namespace
