// The ad waiting overlays and the apology prompt follow the ad engine's events; the
// overlay's count-up runs 15 s of game time and closes it.
#include <gtest/gtest.h>

#include "ads/ad_engine.h"
#include "ads/sdk/ad_services.h"
#include "platform/core/engine.h"
#include "platform/services/device.h"
#include "shell/ad_loading.h"
#include "shell/loading_ad.h"
#include "support/harness.h"

namespace {

// Raises the ad engine's static events by hand and checks which overlay objects the engine can
// then find, and separately runs the count-up overlay through simulated seconds. Both fixtures
// build their objects in a scene callback and keep a raw pointer to the component under test.
// Visibility is read through find, which passes over inactive objects, so a null result stands for
// a closed overlay.
class AdPromptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback runs at each load of the scene and overwrites prompts_, so after a reload the
    // pointer refers to the newer component.
    h_.addScene("menu", [this](qv::Engine& e) {
      auto& loading = e.createObject("LoadingPrompt");
      auto& sorry = e.createObject("SorryPrompt");
      auto& inter = e.createObject("InterLoadingPrompt");
      // Hidden from the start, so that a prompt found later must have been opened by an event.
      for (auto* p : {&loading, &sorry, &inter}) p->setActive(false);
      prompts_ = &e.createObject("AdLoading").addComponent<AdLoading>();
      prompts_->LoadingPrompt = &loading;
      prompts_->SorryPrompt = &sorry;
      prompts_->InterLoadingPrompt = &inter;
    });
    h_.start("menu");
    h_.step();
  }
  [[nodiscard]] bool shown(const char* name) { return h_.engine().find(name) != nullptr; }

  qvtest::Harness h_;
  AdLoading* prompts_ = nullptr;
};

TEST_F(AdPromptsTest, RewardedWaitThenEveryNetworkFailedShowsTheApology) {
  AdEngine::OnLoadingAd.raise();
  EXPECT_TRUE(shown("LoadingPrompt"));
  EXPECT_TRUE(prompts_->loadingpromtenable);
  AdEngine::OnAdLoaded.raise();
  AdEngine::OnSorryPrompt.raise();
  EXPECT_FALSE(shown("LoadingPrompt"));
  EXPECT_FALSE(prompts_->loadingpromtenable);
  EXPECT_TRUE(shown("SorryPrompt"));
  AdEngine::OnAdLoaded.raise();
  EXPECT_TRUE(shown("SorryPrompt")) << "only its OK button closes the apology";
  h_.engine().call(*prompts_, "SorryOk");
  EXPECT_FALSE(shown("SorryPrompt"));
}

TEST_F(AdPromptsTest, InterstitialWaitShowsOnlyWithNetworkReachability) {
  // Unreachable comes first, so the loop ends with the network flag set to reachable.
  for (const bool reachable : {false, true}) {
    qv::setNetworkReachable(reachable);
    AdEngine::OnInterLoadingAd.raise();
    EXPECT_EQ(shown("InterLoadingPrompt"), reachable);
    AdEngine::OnInterAdLoaded.raise();
    EXPECT_FALSE(shown("InterLoadingPrompt"));
  }
}

TEST_F(AdPromptsTest, ListensOnlyWhileEnabledAndSurvivesSceneLoads) {
  EXPECT_EQ(AdLoading::instance.get(), prompts_);
  prompts_->setEnabled(false);
  AdEngine::OnLoadingAd.raise();
  EXPECT_FALSE(shown("LoadingPrompt"));
  prompts_->setEnabled(true);
  AdEngine::OnLoadingAd.raise();
  EXPECT_TRUE(shown("LoadingPrompt"));
  EXPECT_EQ(AdEngine::OnLoadingAd.size(), 1u) << "re-enabling does not subscribe twice";

  AdLoading* first = prompts_;
  h_.engine().loadScene("menu");
  h_.step(2);
  EXPECT_NE(prompts_, first);
  // Reading through the old pointer is valid because the object outlives its scene.
  EXPECT_TRUE(first->isActiveAndEnabled()) << "it survives the scene load";
  EXPECT_EQ(AdLoading::instance.get(), first) << "the first instance stays the shared one";
}

class CountUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.addScene("overlay", [this](qv::Engine& e) {
      auto& overlay = e.createObject("overlay");
      auto& bar = e.createObject("bar");
      auto& pct = e.createObject("pct");
      bar.transform().setParent(&overlay.transform());
      pct.transform().setParent(&overlay.transform());
      auto& sprite = bar.addComponent<qv::Sprite>();
      auto& label = pct.addComponent<qv::Label>();
      count_ = &overlay.addComponent<LoadingAd>();
      count_->loading = &sprite;
      count_->PERCENTAGE = &label;
    });
    h_.start("overlay");
  }
  [[nodiscard]] std::string percent() { return count_->PERCENTAGE->text; }
  [[nodiscard]] bool open() { return h_.engine().find("overlay") != nullptr; }

  qvtest::Harness h_;
  LoadingAd* count_ = nullptr;
};

TEST_F(CountUpTest, CountsToAHundredOverFifteenSecondsThenCloses) {
  h_.step();
  EXPECT_EQ(percent(), "0%");
  h_.seconds(7.5f);
  // 7.5 s of 15 s fills half the bar; the 0.01 tolerance amounts to 0.15 s of counting, which
  // leaves room for whole frames.
  EXPECT_NEAR(count_->loading->fillAmount(), 0.5f, 0.01f);
  EXPECT_EQ(percent(), "50%");
  h_.seconds(7.5f);
  EXPECT_EQ(percent(), "100%");
  h_.step(2);
  EXPECT_FALSE(open());
}

TEST_F(CountUpTest, StandsStillAtTimeScaleZero) {
  h_.seconds(3);
  const std::string before = percent();
  // The count stands at about 20% here, so a reset to zero would show up as well as further
  // counting.
  h_.engine().setTimeScale(0);
  h_.seconds(5);
  EXPECT_EQ(percent(), before);
}

TEST_F(CountUpTest, ReEnablingRestartsFromZero) {
  h_.seconds(6);
  auto& overlay = *h_.engine().find("overlay");
  overlay.setActive(false);
  h_.step();
  overlay.setActive(true);
  h_.step(2);
  EXPECT_EQ(percent(), "0%");
  // A count resumed at 6 s would close after 9 s more. Still open after 14.5 s and gone 1 s later,
  // it must have begun again at zero.
  h_.seconds(14.5f);
  EXPECT_TRUE(open()) << "the full 15 s count again";
  h_.seconds(1);
  EXPECT_FALSE(open());
}

}  // namespace
