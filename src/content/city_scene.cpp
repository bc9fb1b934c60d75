// "cityGameplay": a street at dusk between rows of buildings that come with the
// road blocks, since the run spawns no scenery in a scene named "city".
#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "content/scenes.h"

namespace content {

void buildCityScene(qv::Engine& e) {
  SceneLook look;
  // Dusk: the sun low in the west behind the buildings, warm at the horizon,
  // deep blue above; the windows and street lamps are lit.
  look.sky = {0.78f, 0.45f, 0.38f};
  look.light.zenith = {0.12f, 0.12f, 0.32f};
  look.light.sunDirection = {-0.8f, 0.35f, 0.45f};
  look.light.sun = {0.55f, 0.36f, 0.22f};
  look.light.skyAmbient = {0.62f, 0.56f, 0.68f};
  look.light.groundAmbient = {0.3f, 0.25f, 0.28f};
  look.light.fogStart = 0.2f;
  look.light.glow = 0.6f;
  look.ground = {0.3f, 0.3f, 0.33f};
  look.roadTexture = tex::kCityStreet;
  look.cityBlocks = true;
  look.trafficTint = {0.85f, 0.85f, 1.0f};
  buildGameplayScene(e, look);
}

}  // namespace content
