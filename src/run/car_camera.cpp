// Chase camera follow and end-of-run drift.
#include "run/car_camera.h"

#include "run/game_play_controller.h"

void carCamera::lateUpdate() {
  qv::Transform* self = thisTransform.get();
  if (!self) return;
  qv::Transform* target = targetTrans.get();
  if (GamePlayController::isGameEnded || !target) {
    self->translate({0, 0, speed}, qv::Space::Self);
    // Without the flag, every later frame would schedule another stop.
    if (!justOnce) {
      justOnce = true;
      invoke("disableScript", 0.4f);
    }
    return;
  }
  // Only z follows the target: with the default offset, a target at z 100 puts the camera at 68.
  self->setPosition({offset.x, offset.y, target->position().z + offset.z});
}
