// One coin: spins, grows its pick-up box under the magnet, flies into the vehicle.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/physics/box_collider.h"

class coinControl : public qv::Behaviour<coinControl> {
 public:
  // Shared by all coins and advanced by 4 in each start(), so the stagger carries on from one
  // group of coins to the next.
  static inline int turnCount = 0;
  // Shared so that a coin enabled later can tell the magnet is on; the run controller clears it
  // when it is enabled.
  static inline bool isONMagetPower = false;

  float coinSpeed = 1;
  qv::Ref<qv::BoxCollider> box;
  qv::Vec3 originalScale{1, 1, 1};
  // While true, update() flies the coin towards the vehicle; arrival clears it.
  bool moveToPlayer = false;

  static void declareOps(qv::OpBuilder<coinControl>& b) { b.add("resetSize", &coinControl::resetSize); }
  void onMagenetPower(qv::Object* sender, const void* args);
  void offMagenetPower(qv::Object* sender, const void* args);
  void onGameEnd(qv::Object* sender, const void* args);
  void resetSize();

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;
  void remapRefs(const qv::CloneMap& m) override { m(box); }

 private:
  // The statics outlive every coin, so creating new coins does not restart them; this puts both
  // back to their initial values.
  static inline qv::ProcessReset reset_{[] {
    turnCount = 0;
    isONMagetPower = false;
  }};
};
