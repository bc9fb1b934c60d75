// "highWayGameplay": open country under a blue sky, with road-side scenery.
#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "content/scenes.h"

namespace content {

void buildHighwayScene(qv::Engine& e) {
  SceneLook look;
  look.sky = {0.45f, 0.7f, 0.95f};
  look.ground = {0.85f, 1, 0.85f};
  look.roadTexture = tex::kAsphalt;
  look.cityBlocks = false;
  buildGameplayScene(e, look);
}

}  // namespace content
