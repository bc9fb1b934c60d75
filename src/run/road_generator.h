// Two road blocks leapfrog: entering one sends the other ahead.
#pragma once

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

class RoadGenerator : public qv::Behaviour<RoadGenerator> {
 public:
  // Shared by all blocks, so successive jumps name the moved blocks "road1", "road2" and so on,
  // whichever block was entered.
  static inline int roadBlockCount = 1;
  static constexpr float kJump = 5565.814f;

  qv::Ref<qv::GameObject> otherRoadBlock;
  // Set on the player's entry and cleared by the delayed SwitchRoadBlocks.
  bool justOnce = false;

  // The registered name must stay equal to the string given to invoke and cancelInvoke.
  static void declareOps(qv::OpBuilder<RoadGenerator>& b) { b.add("SwitchRoadBlocks", &RoadGenerator::SwitchRoadBlocks); }
  void SwitchRoadBlocks() { justOnce = false; }
  void cancelDestroy(qv::Object* sender, const void* args);

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void onTriggerEnter(qv::Collider& other) override;

 private:
  static inline qv::ProcessReset reset_{[] { roadBlockCount = 1; }};
};
