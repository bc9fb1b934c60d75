// A gameplay scene: the run controller wired to its templates, the road, the
// cameras, the sound and the in-run screen.
#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "run/car_camera.h"
#include "run/game_play_controller.h"

namespace content {

void buildGameplayScene(qv::Engine& e, const SceneLook& look) {
  registerTextures(e);
  makeSound(e);
  carCamera& chase = makeMainCamera(e, look);
  makeRoad(e, look);
  Hud hud = makeHud(e);

  qv::GameObject& controllerObj = object(e, "GamePlayController");
  auto& run = controllerObj.addComponent<GamePlayController>();
  run.trafficCars = makeTrafficCars(e, look);
  run.coinsParent = makeCoinGroups(e);
  run.powerPickups = makePowerPickups(e);
  // The city gets no scenery from the controller (its name holds "city"); the
  // list is filled anyway so the scene is complete whatever it is called.
  run.sideTres = makeSideScenery(e);
  run.playerCars = makePlayerCars(e);
  run.gameEndMenu = hud.gameEndMenu;
  run.coinsText = hud.coinsText->getComponent<qv::TextMesh>();
  run.distanceText = hud.distanceText->getComponent<qv::TextMesh>();
  run.gameOverTxt = hud.gameOverTxt->getComponent<qv::TextMesh>();
  run.camScript = &chase;
}

}  // namespace content
