/*
 * Starts the crash bursts once per enabling, by polling the end flag each update and latching
 * fired_.
 */
#include "run/crash_effect.h"

#include "platform/core/game_object.h"
#include "run/game_play_controller.h"

void CrashEffect::onEnable() { fired_ = false; }

void CrashEffect::update() {
  if (fired_ || !GamePlayController::isGameEnded) return;
  fired_ = true;
  for (auto& b : bursts) {
    if (!b) continue;
    b->gameObject().setActive(true);
    b->play();
  }
}
