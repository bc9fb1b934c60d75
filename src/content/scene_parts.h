// The pieces a gameplay scene is assembled from; each lives in its own file.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

class UIControl;
class EndScoreDisplayer;
class carCamera;

namespace content {

using Templates = std::vector<qv::Ref<qv::GameObject>>;

// What tells the two gameplay scenes apart.
struct SceneLook {
  qv::Color sky;  // at the horizon, and the fog's colour
  qv::SkyLight light;
  qv::Color ground;
  std::string roadTexture;
  // The city has no scenery from the run controller; its buildings come with
  // the road blocks instead.
  bool cityBlocks = false;
  // Traffic paint, so the city's vehicles read differently at a glance.
  qv::Color trafficTint = qv::Color::white();
};

// Every player vehicle starts here; the distance display counts from it.
constexpr float kStartZ = -1104.015f;

// The road: two blocks of half the leapfrog jump, end to end.
constexpr float kRoadBlockLength = 2782.907f;
constexpr float kRoadHalfWidth = 40.0f;

// Six vehicles in the order of the vehicle-selection screen.
Templates makePlayerCars(qv::Engine& e);
// 31 entries; only positions 3, 6, ..., 30 are drawn by the run.
Templates makeTrafficCars(qv::Engine& e, const SceneLook& look);
// Coin lines, zig-zags and arcs; the last entry is never drawn by the run.
Templates makeCoinGroups(qv::Engine& e);
// "Magnet" and "InstantNitrous"; the last entry is never drawn by the run.
Templates makePowerPickups(qv::Engine& e);
// Trees, rocks, poles and buildings for the road side; the last entry is never drawn.
Templates makeSideScenery(qv::Engine& e);
// What a road block carries beside the road, on the highway and in the city.
void highwayRoadside(qv::Engine& e, qv::GameObject& block);
void cityStreet(qv::Engine& e, qv::GameObject& block);
// The two road blocks, pointing at each other.
void makeRoad(qv::Engine& e, const SceneLook& look);

// The main camera with the chase behaviour.
carCamera& makeMainCamera(qv::Engine& e, const SceneLook& look);
// The sound controller with its sources and clips, and the background sound object.
void makeSound(qv::Engine& e);

// The in-run screen: what the run controller writes to and what the controls switch.
struct Hud {
  qv::GameObject* uiRoot = nullptr;
  UIControl* controls = nullptr;
  qv::GameObject* gameEndMenu = nullptr;
  qv::GameObject* coinsText = nullptr;
  qv::GameObject* distanceText = nullptr;
  qv::GameObject* gameOverTxt = nullptr;
};
Hud makeHud(qv::Engine& e);
// The end-of-run panel (inactive) and the pause menu (inactive) under the UI root.
struct Menus {
  qv::GameObject* gameEndMenu = nullptr;
  qv::GameObject* pauseMenu = nullptr;
  qv::GameObject* playAgain = nullptr;
  qv::GameObject* endMainMenu = nullptr;
  qv::GameObject* fShare = nullptr;
  qv::GameObject* resume = nullptr;
  qv::GameObject* pauseMainMenu = nullptr;
};
Menus makeMenus(qv::Engine& e, qv::GameObject& uiRoot);
// A flat 3D button: a textured quad facing the UI camera with a collider the ray hits.
qv::GameObject& makeButton(qv::Engine& e, qv::GameObject& parent, std::string name, qv::Vec3 localPos, qv::Vec2 size,
                           const char* texture, std::string label = {});

// Both gameplay scenes are this, with their own look.
void buildGameplayScene(qv::Engine& e, const SceneLook& look);

}  // namespace content
