// "highWayGameplay": open country under a blue sky, with road-side scenery.
#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "content/scenes.h"

namespace content {

void buildHighwayScene(qv::Engine& e) {
  SceneLook look;
  look.sky = {0.72f, 0.83f, 0.93f};
  look.light.zenith = {0.2f, 0.45f, 0.88f};
  look.ground = {0.85f, 1, 0.85f};
  look.roadTexture = tex::kAsphalt;
  look.cityBlocks = false;
  buildGameplayScene(e, look);
}

}  // namespace content
