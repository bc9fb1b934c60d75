// The heavy-vehicle flag is held by the one heavy vehicle on the road.
#include "run/just_one_heavy_vechile_on_scene.h"

#include "platform/core/engine.h"
#include "run/player_car_control.h"

void JustOneHeavyVechileOnScene::start() {
  if (isHeavyVechileOnScene) {
    qv::engine().destroy(gameObject());
    return;
  }
  isHeavyVechileOnScene = true;
  holdsFlag_ = true;
}

void JustOneHeavyVechileOnScene::onBecameInvisible() {
  if (playerCarControl::thisPosition.z > transform().position().z) {
    qv::engine().destroy(gameObject(), 1.0f);
    isHeavyVechileOnScene = false;
    holdsFlag_ = false;
  }
}

void JustOneHeavyVechileOnScene::onDestroy() {
  // Removed any other way (a traffic contact, leaving the scene): without this
  // the flag would stay set and no heavy vehicle would ever appear again.
  if (holdsFlag_) isHeavyVechileOnScene = false;
}
