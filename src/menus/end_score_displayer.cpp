// End-of-run timeline: 0 s bank and crash, 1.2 s coins, 2.2 s distance, 3.2 s buttons.
#include "menus/end_score_displayer.h"

#include <cmath>
#include <string>

#include "core/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/tweens/tween_system.h"
#include "run/game_play_controller.h"

namespace {
// Under the default rounding mode halves go to the even neighbour: 2.5 gives "2" and 3.5 gives
// "4".
std::string rounded(float v) { return std::to_string(static_cast<long long>(std::nearbyint(v))); }
constexpr qv::Color kRed{1, 0, 0, 1};
}  // namespace

void EndScoreDisplayer::onEnable() {
  qv::Engine& e = qv::engine();
  auto* play = playAgainButton.get();
  auto* menu = mainMenuButton.get();
  // A second showing without a reload starts from the resting places taken the
  // first time, so the buttons still come home rather than 40 units further off.
  if (originalPositions.size() >= 2) {
    // shown_ is still false during the first showing, since it is set only after the banking
    // below. That pass records the resting places before the buttons are moved.
    if (!shown_) {
      if (play) originalPositions[0] = play->transform().localPosition();
      if (menu) originalPositions[1] = menu->transform().localPosition();
    } else {
      if (play) play->transform().setLocalPosition(originalPositions[0]);
      if (menu) menu->transform().setLocalPosition(originalPositions[1]);
    }
  }
  // The buttons start 40 units out on opposite sides, along their own axes; showButtons brings
  // them back to originalPositions.
  if (play) play->transform().translate({40, 0, 0}, qv::Space::Self);
  if (menu) menu->transform().translate({-40, 0, 0}, qv::Space::Self);
  if (auto* t = coinsText.get()) t->text = "0";
  if (auto* t = distancetext.get()) t->text = "0";

  auto& tweens = e.get<qv::TweenSystem>();
  // The strings must match the names registered in declareOps. Completion drives the next step:
  // 1.2 s delay plus 1 s of counting starts the distance at 2.2 s.
  tweens.valueTo(gameObject(), coins, static_cast<float>(GamePlayController::collectedCoinsCounts), 1.0f)
      .delay(1.2f)
      .ease(qv::Ease::EaseInOutCubic)
      .onUpdate("changeCoinText")
      .onComplete("startDistanceCount");
  if (auto* t = coinsText.get()) tweens.colorTo(t->gameObject(), kRed, 1.0f).delay(1.2f);

  // One run's coins are banked once, however often its panel is shown.
  if (!shown_) {
    // The same read-add-write as the wallet's, in one transaction like it.
    auto& settings = qv::service<qv::SettingsStore>();
    settings.transact([&] {
      // Adding as unsigned makes a sum past the int range wrap instead of being undefined signed
      // overflow.
      settings.setInt("TotalCoins", static_cast<int>(static_cast<unsigned>(settings.getInt("TotalCoins", 0)) +
                                                     static_cast<unsigned>(GamePlayController::collectedCoinsCounts)));
    });
  }
  // Set only after both tests above have read it; any earlier and the first showing would neither
  // record the resting places nor bank the coins.
  shown_ = true;

  if (auto* sound = SoundController::Static.get()) {
    if (auto* bg = sound->BgSoundsObj.get()) bg->setActive(false);
    sound->PlayCarCrashSound();
  }
}

void EndScoreDisplayer::changeCoinText(float newValue) {
  if (auto* t = coinsText.get()) t->text = rounded(newValue);
  SoundController::Static.call(&SoundController::playCoinHit);
}

void EndScoreDisplayer::startDistanceCount() {
  auto& tweens = qv::engine().get<qv::TweenSystem>();
  // No delay is needed, because this runs when the coin count completes; its own 1 s then leads to
  // showButtons at 3.2 s.
  tweens.valueTo(gameObject(), 0.0f, static_cast<float>(GamePlayController::distanceTravelled), 1.0f)
      .ease(qv::Ease::EaseInOutCubic)
      .onUpdate("changeDistanceText")
      .onComplete("showButtons");
  SoundController::Static.call(&SoundController::PlayPowerPickUp);
  if (auto* t = distancetext.get()) tweens.colorTo(t->gameObject(), kRed, 1.0f);
}

void EndScoreDisplayer::changeDistanceText(float newValue) {
  SoundController::Static.call(&SoundController::playCoinHit);
  if (auto* t = distancetext.get()) t->text = rounded(newValue) + "m";
}

void EndScoreDisplayer::showButtons() {
  SoundController::Static.call(&SoundController::PlaySlider);
  if (!showFullScreenAd.empty()) showFullScreenAd.raise(nullptr, nullptr);
  auto& tweens = qv::engine().get<qv::TweenSystem>();
  // Without two stored resting places there is no target to slide to, so the buttons stay where
  // they are.
  if (originalPositions.size() < 2) return;
  if (auto* play = playAgainButton.get())
    tweens.moveTo(*play, originalPositions[0], 0.5f).local().ease(qv::Ease::EaseInOutBounce);
  // Starts 0.1 s after the first button's 0.5 s slide has ended and lands at 1.1 s. The move is
  // local because the stored positions are local ones.
  if (auto* menu = mainMenuButton.get())
    tweens.moveTo(*menu, originalPositions[1], 0.5f).local().ease(qv::Ease::EaseInOutBounce).delay(0.6f);
}

void EndScoreDisplayer::remapRefs(const qv::CloneMap& m) {
  m(coinsText);
  m(distancetext);
  m(playAgainButton);
  m(mainMenuButton);
}
