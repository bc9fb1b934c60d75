// Road block leapfrogging.
#include "run/road_generator.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/physics/collider.h"
#include "run/player_car_control.h"

// Bound only while enabled; onDisable() must mirror this so that the event does not keep calling a
// disabled block.
void RoadGenerator::onEnable() { playerCarControl::gameEnded.bind<&RoadGenerator::cancelDestroy>(*this); }
void RoadGenerator::onDisable() { playerCarControl::gameEnded.unbind<&RoadGenerator::cancelDestroy>(*this); }

void RoadGenerator::start() { qv::service<qv::SettingsStore>().setInt("valname", 3); }

void RoadGenerator::onTriggerEnter(qv::Collider& other) {
  // After one entry by the player, further contacts are ignored until SwitchRoadBlocks clears
  // justOnce; otherwise a repeated contact would push the other block ahead twice.
  if (justOnce || other.gameObject().tag().find("Player") == std::string::npos) return;
  if (auto* block = otherRoadBlock.get()) {
    block->setName("road" + std::to_string(roadBlockCount));
    ++roadBlockCount;
    block->transform().translate({0, 0, kJump}, qv::Space::Self);
  }
  justOnce = true;
  invoke("SwitchRoadBlocks", 4.0f);
}

// A crash within the delay leaves justOnce set, so this block does not fire again.
void RoadGenerator::cancelDestroy(qv::Object*, const void*) { cancelInvoke("SwitchRoadBlocks"); }
