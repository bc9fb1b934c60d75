// The player's vehicle: tilt, brake and nitrous become velocity; pick-ups and the crash.
#pragma once

#include <vector>

#include "platform/core/game_object.h"

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace qv {
class Rigidbody;
}
class carCamera;

class playerCarControl : public qv::Behaviour<playerCarControl> {
 public:
  // Handlers take a sender and an arguments object; the vehicle passes neither.
  using RunEvent = qv::Event<qv::Object*, const void*>;
  // Raised when the vehicle hits traffic. Handlers bind in their onEnable and must unbind in
  // onDisable.
  static inline RunEvent gameEnded;
  static inline RunEvent switchOnMagnetPower;
  static inline RunEvent switchOFFMagnetPower;
  // Multiplies forward speed only: 1 is normal and the nitrous gauge writes 1.5 while burning. The
  // vehicle's update() shows the nitrous effect for any value other than 1, so ending a burn must
  // restore exactly 1.
  static inline float isDoubleSpeed = 1;
  // World position shared with the rest of the run, written on enable and at each physics step.
  // Traffic compares its own z with it to tell whether the player has passed.
  static inline qv::Vec3 thisPosition;

  // Scales the whole velocity, forward as well as sideways, so 0 stops the vehicle.
  float turnSpeed = 1;
  float carSpeed = 10;
  float tilt = 1;
  // Lowest and highest x, in that order, as std::clamp needs. With an empty list the current x
  // serves as both bounds.
  std::vector<float> limits{-25, 25};
  qv::Ref<qv::Transform> carBody;
  std::vector<qv::Ref<qv::Transform>> wheelObjs;
  float wheelSpeed = 360;
  float magnetPowerTime = 3;
  qv::Ref<qv::GameObject> particleParent;
  // Divides forward speed and is rewritten from UIControl::isBrakesOn at each physics step. With
  // the defaults, braking turns 10 into 5, or a nitrous 15 into 7.5.
  float brakeSpeed = 1;

  static void declareOps(qv::OpBuilder<playerCarControl>& b) {
    b.add("EndMagnetPower", &playerCarControl::EndMagnetPower)
        .add("switchoffmagnet", &playerCarControl::switchoffmagnet)
        .add("showNitrousParticle", &playerCarControl::showNitrousParticle)
        .add("hideNitrousParticle", &playerCarControl::hideNitrousParticle);
  }
  void EndMagnetPower();
  void switchoffmagnet();
  void showNitrousParticle();
  void hideNitrousParticle();

  void onEnable() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(qv::Collider& other) override;
  void onCollisionEnter(qv::Collision& collision) override;
  void remapRefs(const qv::CloneMap& m) override;

 private:
  qv::Ref<qv::Transform> thisTransform_;
  qv::Ref<qv::Camera> mainCamera_;
  static inline qv::ProcessReset reset_{[] {
    gameEnded.clear();
    switchOnMagnetPower.clear();
    switchOFFMagnetPower.clear();
    isDoubleSpeed = 1;
    thisPosition = {};
  }};
};
