// "cityGameplay": a street at dusk between rows of buildings that come with the
// road blocks, since the run spawns no scenery in a scene named "city".
#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "content/scenes.h"

namespace content {

void buildCityScene(qv::Engine& e) {
  SceneLook look;
  look.sky = {0.35f, 0.22f, 0.4f};
  look.ground = {0.3f, 0.3f, 0.33f};
  look.roadTexture = tex::kCityStreet;
  look.cityBlocks = true;
  look.trafficTint = {0.85f, 0.85f, 1.0f};
  buildGameplayScene(e, look);
}

}  // namespace content
