// Nitrous reserve: filled by coins and pick-ups, drained while burning.
#include "run/nitrous_indicator.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "run/player_car_control.h"

void NitrousIndicator::UpdateNitrousDisplay() {
  // The cutoff runs opposite to the fill: a count of 0 gives 0.99, 50 gives 0.49, and 100 gives
  // -0.01, which the clamp lifts to 0.01. The bar takes 1 - c, so it never shrinks to zero width.
  float c = std::clamp((NitrousCount + 1.0f) / -100.0f + 1.0f, 0.01f, 0.99f);
  if (progress) progress->setFloat("_Cutoff", c);
  if (auto* bar = barScaler.get()) bar->setLocalScale({1.0f - c, 1, 1});
  // Ending the burn here lets the drain in update() stop itself, and also covers the reset to 0 in
  // onEnable().
  if (NitrousCount <= 1) {
    isNitrousOn = false;
    playerCarControl::isDoubleSpeed = 1;
  }
}

void NitrousIndicator::onEnable() {
  Static = this;
  NitrousCount = 0;
  UpdateNitrousDisplay();
}

void NitrousIndicator::update() {
  if (!isNitrousOn) return;
  playerCarControl::isDoubleSpeed = 1.5f;
  NitrousCount = std::clamp(NitrousCount - nitrousDecrementSpeed * qv::engine().time().deltaTime, 0.0f, 100.0f);
  UpdateNitrousDisplay();
}
