// Speed is measured from the vehicle's recorded position, so the note needs
// nothing from the vehicle but what it already publishes.
#include "run/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "run/game_play_controller.h"
#include "run/player_car_control.h"

void EngineSound::start() {
  pitch_ = idlePitch;
  if (source) {
    source->setPitch(pitch_);
    source->setVolume(0);
    source->play();
  }
}

void EngineSound::update() {
  if (!source) return;
  const float dt = gameObject().engine().time().deltaTime;
  const float z = playerCarControl::thisPosition.z;
  if (dt > 0) {
    // Smoothed over about a tenth of a second: physics steps and frames do
    // not line up, so single frames jitter.
    const float now = seen_ ? (z - lastZ_) / dt : 0;
    speed_ += (std::max(now, 0.0f) - speed_) * std::min(1.0f, dt * 10);
    seen_ = true;
  }
  lastZ_ = z;
  const float t = std::clamp(speed_ / topSpeed, 0.0f, 1.0f);
  // A burning nitrous adds a roar on top of the speed it gives.
  const float boost = playerCarControl::isDoubleSpeed > 1 ? 0.12f : 0.0f;
  const float wantPitch = idlePitch + (topPitch - idlePitch) * t + boost;
  // Silent while paused (no time passes) and once the run has ended.
  const bool quiet = dt <= 0 || GamePlayController::isGameEnded;
  const float wantLevel = quiet ? 0.0f : volume * (0.55f + 0.45f * t);
  const float real = gameObject().engine().time().unscaledDeltaTime;
  pitch_ += (wantPitch - pitch_) * std::min(1.0f, real * 6);
  level_ += (wantLevel - level_) * std::min(1.0f, real * (quiet ? 4.0f : 8.0f));
  source->setPitch(pitch_);
  source->setVolume(level_);
}
