// Coin behaviour.
#include "run/coin_control.h"

#include "core/sound_controller.h"
#include "platform/core/engine.h"
#include "run/nitrous_indicator.h"
#include "run/player_car_control.h"

void coinControl::onEnable() {
  box = gameObject().getComponent<qv::BoxCollider>();
  // The size must be read before the magnet is applied below, or the enlarged box would become the
  // size to restore.
  if (auto* b = box.get()) originalScale = b->size();
  playerCarControl::switchOnMagnetPower.bind<&coinControl::onMagenetPower>(*this);
  playerCarControl::switchOFFMagnetPower.bind<&coinControl::offMagenetPower>(*this);
  playerCarControl::gameEnded.bind<&coinControl::onGameEnd>(*this);
  // A coin enabled while the magnet is already on missed the event, so it calls the handler
  // itself; the handler ignores both arguments, hence the nulls.
  if (isONMagetPower) onMagenetPower(nullptr, nullptr);
}

void coinControl::onDisable() {
  // Mirrors the binds in onEnable(); the events are static members, so they can outlive this coin.
  playerCarControl::switchOnMagnetPower.unbind<&coinControl::onMagenetPower>(*this);
  playerCarControl::switchOFFMagnetPower.unbind<&coinControl::offMagenetPower>(*this);
  playerCarControl::gameEnded.unbind<&coinControl::onGameEnd>(*this);
}

void coinControl::start() {
  // Each coin starts 4 further round than the one started before it (0, 4, 8 and so on), so a row
  // spins out of step.
  transform().rotate({0, 0, static_cast<float>(turnCount)}, qv::Space::Self);
  turnCount += 4;
}

void coinControl::onMagenetPower(qv::Object*, const void*) {
  isONMagetPower = true;
  // A missing or disabled box is left alone, but the shared flag above is set regardless.
  if (auto* b = box.get(); b && b->enabled()) b->setSize({9, 9, 9});
}

void coinControl::offMagenetPower(qv::Object*, const void*) {
  isONMagetPower = false;
  resetSize();
}

void coinControl::resetSize() {
  if (auto* b = box.get(); b && b->enabled()) b->setSize(originalScale);
}

void coinControl::onGameEnd(qv::Object*, const void*) { qv::engine().destroy(gameObject()); }

void coinControl::update() {
  qv::Engine& e = qv::engine();
  if (moveToPlayer) {
    qv::Vec3 pos = transform().position();
    qv::Vec3 target = playerCarControl::thisPosition;
    qv::Vec3 d = target - pos;
    // The distance covered per update: 2 units when isDoubleSpeed is 1, 4 when it is 2.
    float maxStep = 2.0f * playerCarControl::isDoubleSpeed;
    float len = d.length();
    // The step ends exactly on the vehicle once it is within reach, and a vehicle slower
    // than the coin is caught that way every frame, never passed: reaching it is arrival.
    const bool reached = len <= maxStep;
    // When the coin sits exactly on the target, len is 0 and reached is true, which avoids the
    // division by zero.
    transform().setPosition(reached ? target : pos + d / len * maxStep);
    // A coin whose z has fallen behind the vehicle's also counts as collected, even if it is still
    // off to the side.
    if (reached || transform().position().z < target.z) {
      moveToPlayer = false;
      // The count stops rising at 100, yet the display call, the sound and the removal still
      // follow for each coin collected.
      if (NitrousIndicator::NitrousCount < 100) NitrousIndicator::NitrousCount += 1;
      NitrousIndicator::Static.call(&NitrousIndicator::UpdateNitrousDisplay);
      SoundController::Static.call(&SoundController::playCoinHit);
      e.destroy(gameObject());
    }
  }
  // Scaling by timeScale makes the spin stop when time is stopped.
  transform().rotate({0, 0, coinSpeed * e.time().timeScale}, qv::Space::Self);
}
