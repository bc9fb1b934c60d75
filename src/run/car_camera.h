// Chase camera: follows the vehicle along the road, drifts forward after the crash.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

class carCamera : public qv::Behaviour<carCamera> {
 public:
  qv::Ref<qv::Transform> targetTrans;
  qv::Ref<qv::Transform> thisTransform;
  qv::Vec3 offset{0, 12, -32};
  float speed = 0.2f;
  bool justOnce = false;

  static void declareOps(qv::OpBuilder<carCamera>& b) { b.add("disableScript", &carCamera::disableScript); }
  // The component stays enabled and only its speed drops to zero; the name registered above is how
  // this is reached without a direct call.
  void disableScript() { speed = 0; }
  void awake() override { speed = 0.2f; }
  // Sets the speed again after awake(), so a value assigned before start() does not last.
  void start() override { speed = 0.2f; }
  void lateUpdate() override;
  void remapRefs(const qv::CloneMap& m) override {
    m(targetTrans);
    m(thisTransform);
  }
};
