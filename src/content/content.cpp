// The build's scene list. Each scene's builder lives beside its objects.
#include "content/content.h"

#include "content/content_kit.h"
#include "content/main_menu_scene.h"
#include "content/scenes.h"
#include "platform/core/engine.h"

void registerContent(qv::Engine& engine) {
  content::registerTextures(engine);
  auto& scenes = engine.scenes();
  // Build order matters: the sound controller silences the background in
  // positions 0 and 1, and the start-up scene is loaded first.
  scenes.add("startUp", content::buildStartupScene);
  scenes.add("MainMenu", buildMainMenuScene);
  scenes.add("highWayGameplay", content::buildHighwayScene);
  scenes.add("cityGameplay", content::buildCityScene);
}
