// The build's scene list. Each scene's builder lives beside its objects.
#include "content/content.h"

#include "platform/engine.h"

void registerContent(qv::Engine& engine) {
  // The scenes register here, in build order: the start-up scene, "MainMenu",
  // "highWayGameplay", "cityGameplay".
  (void)engine;
}
