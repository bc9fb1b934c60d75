/*
 * Offers a rewarded video and pays out its reward. Each frame the offer buttons follow a shared
 * flag, and a reward flag raised on the ad engine is consumed to open the prompt. Opening it fills
 * in the texts for the stored language and sets the pending amount. One of two claim handlers then
 * adds that amount to a stored counter, zeroes it and hides the prompt, so the amount must be set
 * before a claim is made.
 */
#include "shell/ad_co_video_ad_calling.h"

#include <array>
#include <string_view>

#include "ads/ad_engine.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/widgets/label.h"
#include "shell/set_shown.h"

namespace {

// One language's prompt texts; the views point at string literals, so they stay valid for the
// whole program.
struct PromptTexts {
  std::string_view key;
  std::string_view received;
  std::string_view headline;
  std::string_view claim;
};

// Keys are matched exactly, spelling included: they are what the host stores.
constexpr std::array<PromptTexts, 9> kLanguages{{
    {"english", "You have received", "Rewards!", "Claim"},
    {"german", "Du hast erhalten", "Belohnt!", "Anspruch"},
    {"france", "Vous avez reçu", "Récompenses!", "revendication"},
    {"spanish", "Has recibido", "recompensas!", "Reclamación"},
    {"italian", "Hai ricevuto", "Premi!", "Richiesta"},
    {"portuguese", "Você recebeu", "Recompensas!", "reivindicação"},
    {"russian", "Вы получили", "Награды!", "Запрос"},
    {"japenese", "あなたは受け取った", "報酬！", "請求"},
    {"korean", "당신은 받았습니다", "보상!", "청구"},
}};

}  // namespace

using shell::setShown;

void AdCoVideoAdCalling::start() { setShown(VideoAddCongoPrompt, false); }

void AdCoVideoAdCalling::update() {
  // Applied every frame, so a direct call to ShowButton() or HideButton() lasts only until the
  // next update unless the flag agrees.
  is_reward_btn ? ShowButton() : HideButton();
  if (AdEngine::startappReward) {
    // Cleared before the prompt opens, so one raised flag gives one prompt instead of reopening it
    // every frame.
    AdEngine::startappReward = false;
    RewardRecieved();
  }
}

void AdCoVideoAdCalling::onVideoAddCalling() {
  if (AdEngine* ads = AdEngine::_instance.get()) ads->videoAd();
}

void AdCoVideoAdCalling::ShowButton() {
  setShown(AdCoButton, true);
  setShown(AdCoButton_exit, true);
}

void AdCoVideoAdCalling::HideButton() {
  setShown(AdCoButton, false);
  setShown(AdCoButton_exit, false);
}

void AdCoVideoAdCalling::RewardRecieved() {
  setShown(VideoAddCongoPrompt, true);
  VideoAddCongoPrompt_Language();
  // Assigned, not added: a second reward arriving before the claim replaces the pending amount.
  // The scene named "home" gives 50, any other gives 1.
  amountForVideo = qv::engine().activeScene().name == "home" ? 50 : 1;
  setPromptText("videoBg/videoAmount", std::to_string(amountForVideo));
}

// If the stored language matches no row, the labels keep the texts they already have.
void AdCoVideoAdCalling::VideoAddCongoPrompt_Language() {
  const std::string language = qv::service<qv::SettingsStore>().getString("language_select");
  for (const PromptTexts& row : kLanguages) {
    if (row.key != language) continue;
    setPromptText("videoBg/lbl_2", std::string(row.received));
    setPromptText("videoBg/lbl", std::string(row.headline));
    setPromptText("videoBg/okBtn/Label", std::string(row.claim));
    return;
  }
}

void AdCoVideoAdCalling::videoOkyBtn() {
  auto& settings = qv::service<qv::SettingsStore>();
  // With 200 stored and 50 pending this writes 250. The pending amount is then zeroed, so a second
  // click adds 0.
  settings.setInt("Total_money", settings.getInt("Total_money") + amountForVideo);
  if (qv::GameObject* lbl = homeCoinsLbl.get())
    if (auto* label = lbl->getComponent<qv::Label>()) label->text = std::to_string(settings.getInt("Total_money"));
  amountForVideo = 0;
  setShown(VideoAddCongoPrompt, false);
}

// The same claim paid into "Total_gem", with no label to refresh.
void AdCoVideoAdCalling::videoOkyBtn1() {
  auto& settings = qv::service<qv::SettingsStore>();
  settings.setInt("Total_gem", settings.getInt("Total_gem") + amountForVideo);
  amountForVideo = 0;
  setShown(VideoAddCongoPrompt, false);
}

// The path is looked up from the prompt's own transform. A missing prompt, child or label is
// skipped silently, so renaming a child in the scene leaves its text unchanged without an error.
void AdCoVideoAdCalling::setPromptText(const char* path, const std::string& text) {
  qv::GameObject* prompt = VideoAddCongoPrompt.get();
  if (!prompt) return;
  if (qv::Transform* t = prompt->transform().find(path))
    if (auto* label = t->gameObject().getComponent<qv::Label>()) label->text = text;
}

void AdCoVideoAdCalling::remapRefs(const qv::CloneMap& m) {
  m(AdCoButton);
  m(AdCoButton_exit);
  m(VideoAddCongoPrompt);
  m(homeCoinsLbl);
}
