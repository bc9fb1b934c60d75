// A traffic vehicle: drives along its own z, removes itself on traffic contact or behind the player.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

class trafficCar final : public qv::Behaviour<trafficCar> {
 public:
  float speed = 50;
  std::vector<qv::Ref<qv::Transform>> wheelObjs;
  float wheelTurnSpeed = 180;

  static void declareOps(qv::OpBuilder<trafficCar>& b) { b.add("StopCar", &trafficCar::StopCar); }
  void StopCar();
  void start() override;
  void update() override;
  void onCollisionEnter(qv::Collision& collision) override;
  void onBecameInvisible() override;
  void remapRefs(const qv::CloneMap& m) override {
    for (auto& w : wheelObjs) m(w);
  }

 private:
  qv::Ref<qv::Transform> thisTransform_;
};
