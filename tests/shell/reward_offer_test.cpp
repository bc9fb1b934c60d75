// The rewarded-video offer: buttons, the reward flag, the localised prompt and the claims.
#include <gtest/gtest.h>

#include "ads/ad_engine.h"
#include "platform/core/engine.h"
#include "platform/widgets/label.h"
#include "shell/ad_co_video_ad_calling.h"
#include "support/harness.h"

namespace {

// Runs the rewarded-video offer in a headless engine against hand-built scenes rather than the
// real ones. Each start() reruns the builder, which creates fresh objects with authored texts and
// points offer_ at the new component, so a scene must be started before any helper is used. A test
// then raises the ad engine's reward flag, steps a frame and reads the outcome from labels, object
// visibility and settings.
class RewardOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both scenes get the same objects under different names, so a difference in the amount
    // offered can only come from the scene name.
    for (const char* scene : {"MainMenu", "home"})
      h_.addScene(scene, [this](qv::Engine& e) {
        auto& prompt = e.createObject("VideoAddCongoPrompt");
        auto& bg = child(prompt, "videoBg");
        label(bg, "videoAmount", "0");
        label(bg, "lbl_2", "authored line");
        label(bg, "lbl", "authored headline");
        label(child(bg, "okBtn"), "Label", "authored claim");
        auto& coins = e.createObject("homeCoinsLbl");
        coins.addComponent<qv::Label>().text = "0";
        offer_ = &e.createObject("offer").addComponent<AdCoVideoAdCalling>();
        offer_->AdCoButton = &e.createObject("AdCoButton");
        offer_->VideoAddCongoPrompt = &prompt;
        offer_->homeCoinsLbl = &coins;
      });
  }
  qv::GameObject& child(qv::GameObject& parent, const char* name) {
    auto& o = h_.engine().createObject(name);
    o.transform().setParent(&parent.transform());
    return o;
  }
  void label(qv::GameObject& parent, const char* name, const char* text) {
    child(parent, name).addComponent<qv::Label>().text = text;
  }
  [[nodiscard]] std::string text(const char* path) {
    // Looks the path up from the prompt itself, for example "videoBg/okBtn/Label". A path that
    // doesn't resolve yields "<missing>", so the expectation fails with a readable value.
    auto* t = offer_->VideoAddCongoPrompt->transform().find(path);
    return t ? t->gameObject().getComponent<qv::Label>()->text : "<missing>";
  }
  // The scene builder created these objects, so a null from find means the object is hidden, not
  // that it was never made.
  [[nodiscard]] bool shown(const char* name) { return h_.engine().find(name) != nullptr; }
  void reward() {
    // Stands in for a finished video: the flag is all the offer sees, and it is picked up during
    // the one frame stepped here.
    AdEngine::startappReward = true;
    h_.step();
  }

  qvtest::Harness h_;
  AdCoVideoAdCalling* offer_ = nullptr;
};

TEST_F(RewardOfferTest, ButtonsFollowTheAdEngineFlagAndThePromptStartsHidden) {
  h_.start("MainMenu");
  h_.step();
  EXPECT_FALSE(shown("VideoAddCongoPrompt"));
  EXPECT_FALSE(shown("AdCoButton"));
  AdCoVideoAdCalling::is_reward_btn = true;
  h_.step();
  EXPECT_TRUE(shown("AdCoButton"));
}

TEST_F(RewardOfferTest, RewardOpensThePromptWithTheSceneAmountAndClearsTheFlag) {
  for (const auto& [scene, amount] : {std::pair{"MainMenu", "1"}, std::pair{"home", "50"}}) {
    h_.start(scene);
    h_.step();
    reward();
    EXPECT_FALSE(AdEngine::startappReward);
    EXPECT_TRUE(shown("VideoAddCongoPrompt"));
    EXPECT_EQ(text("videoBg/videoAmount"), amount) << scene;
  }
}

TEST_F(RewardOfferTest, PromptSpeaksTheStoredLanguageOnlyForAnExactKey) {
  // Keys must match character for character: "france" and "japenese" select a translation, while
  // "french", "japanese" and "English" leave the authored texts alone.
  struct Case {
    const char* key;  // nullptr: not stored
    const char* received;
    const char* headline;
    const char* claim;
  };
  const Case cases[] = {
      {nullptr, "authored line", "authored headline", "authored claim"},
      {"english", "You have received", "Rewards!", "Claim"},
      {"german", "Du hast erhalten", "Belohnt!", "Anspruch"},
      {"france", "Vous avez reçu", "Récompenses!", "revendication"},
      {"spanish", "Has recibido", "recompensas!", "Reclamación"},
      {"italian", "Hai ricevuto", "Premi!", "Richiesta"},
      {"portuguese", "Você recebeu", "Recompensas!", "reivindicação"},
      {"russian", "Вы получили", "Награды!", "Запрос"},
      {"japenese", "あなたは受け取った", "報酬！", "請求"},
      {"korean", "당신은 받았습니다", "보상!", "청구"},
      {"English", "authored line", "authored headline", "authored claim"},
      {"french", "authored line", "authored headline", "authored claim"},
      {"japanese", "authored line", "authored headline", "authored claim"},
      {"", "authored line", "authored headline", "authored claim"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "(absent)");
    // Without this, the language stored by the previous case would still be there for the case
    // that stores none.
    h_.settings().deleteAll();
    if (c.key) h_.settings().setString("language_select", c.key);
    // Restarting restores the authored labels; otherwise "English", which changes nothing, would
    // still show the Korean texts of an earlier case.
    h_.start("MainMenu");
    h_.step();
    reward();
    EXPECT_EQ(text("videoBg/lbl_2"), c.received);
    EXPECT_EQ(text("videoBg/lbl"), c.headline);
    EXPECT_EQ(text("videoBg/okBtn/Label"), c.claim);
  }
}

TEST_F(RewardOfferTest, ClaimsAddToTheirOwnCounters) {
  // A non-zero start shows that the claim adds to the balance instead of replacing it: 10 + 50 =
  // 60.
  h_.settings().setInt("Total_money", 10);
  h_.start("home");
  h_.step();
  reward();
  reward();  // a second reward recomputes, it does not add up
  EXPECT_EQ(offer_->amountForVideo, 50);
  h_.engine().call(*offer_, "videoOkyBtn");
  EXPECT_EQ(h_.settings().getInt("Total_money"), 60);
  EXPECT_EQ(h_.engine().find("homeCoinsLbl")->getComponent<qv::Label>()->text, "60");
  EXPECT_FALSE(shown("VideoAddCongoPrompt"));
  // The pending amount is spent by the claim, so the next claim needs a new reward.
  EXPECT_EQ(offer_->amountForVideo, 0);

  reward();
  h_.engine().call(*offer_, "videoOkyBtn1");
  // The second button pays the same 50 into the gem counter; money and its label stay at 60.
  EXPECT_EQ(h_.settings().getInt("Total_gem"), 50);
  EXPECT_EQ(h_.settings().getInt("Total_money"), 60);
  EXPECT_EQ(h_.engine().find("homeCoinsLbl")->getComponent<qv::Label>()->text, "60");
}

}  // namespace
