#include "content/reward_offer.h"

#include <string>

#include "content/content_kit.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/widgets/widgets.h"
#include "shell/ad_co_video_ad_calling.h"

namespace content {
void addRewardOffer(qv::Engine& e) {
  qv::GameObject& holder = object(e, "AdCoVideoAdCalling");
  auto& offer = holder.addComponent<AdCoVideoAdCalling>();

  // The offer button, bottom right, clear of the menu's own buttons.
  qv::GameObject& button = object(e, "AdCoButton");
  auto& face = addSprite(button, {-12, -12, 150, 44}, qv::Color::white(), 5);
  face.texture = tex::kVideoButton;
  face.anchor = face.pivot = {1, 1};
  label(e, "AdCoButtonLabel", button, {0, 0, 150, 44}, "Free video", 18, 6);
  button.addComponent<qv::Button>().bind(offer, "onVideoAddCalling");

  qv::GameObject& coins = object(e, "homeCoinsLbl");
  auto& coinsLabel = coins.addComponent<qv::Label>();
  coinsLabel.rect = {-12, -60, 120, 24};
  coinsLabel.anchor = coinsLabel.pivot = {1, 1};
  coinsLabel.fontSize = 16;
  coinsLabel.depth = 5;
  // A bare number in the corner means nothing to a player: say what it counts,
  // on its own line above, so the pair stays clear of the shop's buy button.
  auto& caption = object(e, "homeCoinsCaption").addComponent<qv::Label>();
  caption.rect = {-12, -82, 120, 20};
  caption.anchor = caption.pivot = {1, 1};
  caption.fontSize = 14;
  caption.depth = 5;
  caption.text = "Video coins";
  coinsLabel.text = std::to_string(qv::service<qv::SettingsStore>().getInt("Total_money"));

  // The congratulation prompt; its texts are replaced in the stored language.
  // It dims the menu behind it, so it reads as a message over the menu and
  // not as a panel dropped across its buttons.
  qv::GameObject& prompt = object(e, "VideoAddCongoPrompt");
  auto& dim = addSprite(prompt, {0, 0, 8000, 8000}, {0, 0, 0, 0.6f}, 39);
  dim.anchor = dim.pivot = {0.5f, 0.5f};
  qv::GameObject& frame = object(e, "videoFrame", &prompt);
  auto& shade = addSprite(frame, {0, 0, 380, 240}, qv::Color::white(), 40);
  shade.anchor = shade.pivot = {0.5f, 0.5f};
  shade.texture = tex::kPromptPanel;
  // The card holds the texts and the button; the frame behind it is what shows.
  qv::GameObject& bg = object(e, "videoBg", &prompt);
  auto& card = addSprite(bg, {0, 0, 360, 220}, {0, 0, 0, 0}, 41);
  card.anchor = card.pivot = {0.5f, 0.5f};
  label(e, "lbl", bg, {0, 15, 360, 40}, "Rewards!", 30, 42);
  label(e, "lbl_2", bg, {0, 65, 360, 30}, "You have received", 20, 42);
  label(e, "videoAmount", bg, {0, 100, 360, 40}, "0", 32, 42);
  qv::GameObject& ok = object(e, "okBtn", &bg);
  addSprite(ok, {120, 160, 120, 44}, qv::Color::white(), 42).texture = tex::kPromptButton;
  label(e, "Label", ok, {0, 0, 120, 44}, "Claim", 20, 43);
  ok.addComponent<qv::Button>().bind(offer, "videoOkyBtn");

  offer.AdCoButton = &button;
  offer.VideoAddCongoPrompt = &prompt;
  offer.homeCoinsLbl = &coins;
}

}  // namespace content
