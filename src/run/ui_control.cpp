// Press and release rules of the in-run buttons; brake and nitrous keys.
#include "run/ui_control.h"

#include "core/sound_controller.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics_world.h"
#include "run/game_play_controller.h"
#include "run/nitrous_indicator.h"
#include "run/player_car_control.h"

void UIControl::onEnable() { playerCarControl::gameEnded.add(*this, &UIControl::onGameEnd); }
void UIControl::onDisable() { playerCarControl::gameEnded.remove(*this, &UIControl::onGameEnd); }

void UIControl::show(const qv::Ref<qv::Renderer>& r, const std::vector<std::string>& tex, std::size_t i) {
  if (auto* rend = r.get())
    if (i < tex.size()) rend->material().setMainTexture(tex[i]);
}

std::string UIControl::rayHit(float x, float y) {
  hit = {};
  auto* cam = UICamera.get();
  if (!cam) return {};
  qv::Ray ray = cam->screenPointToRay(qv::Vec2{x, y});
  if (!qv::engine().get<qv::PhysicsWorld>().raycast(ray.origin, ray.direction, 500.0f, hit)) return {};
  return hit.collider ? hit.collider->gameObject().name() : std::string{};
}

void UIControl::update() {
  auto& in = qv::engine().get<qv::Input>();
  qv::Vec3 p = in.mousePosition();
  if (in.getMouseButtonDown(0)) downState(p.x, p.y, p.z);
  if (in.getMouseButtonUp(0)) upState(p.x, p.y, p.z);
  auto* gauge = NitrousIndicator::Static.get();
  if (in.getKeyUp("Up") || in.getKeyUp("RightControl")) {
    if (gauge) gauge->isNitrousOn = false;
    show(nitrousButtonRenderer, nitrousButton, 0);
    playerCarControl::isDoubleSpeed = 1;
  }
  if ((in.getKeyDown("Up") || in.getKeyDown("RightControl")) && NitrousIndicator::NitrousCount > 1) {
    if (gauge) gauge->isNitrousOn = true;
    show(nitrousButtonRenderer, nitrousButton, 1);
  }
  if (in.getKeyDown("Down") || in.getKeyDown("Space")) {
    isBrakesOn = true;
    show(brakeRenderer, brakeButtonTex, 1);
  }
  if (in.getKeyUp("Down") || in.getKeyUp("Space")) {
    isBrakesOn = false;
    show(brakeRenderer, brakeButtonTex, 0);
  }
}

void UIControl::downState(float x, float y, float) {
  std::string name = rayHit(x, y);
  if (name.empty()) return;
  auto* sound = SoundController::Static.get();
  if (sound) sound->PlayClickSound();
  auto pressed = [this](std::size_t i) {
    if (i < buttonRenders.size()) show(buttonRenders[i], buttonTex, 1);
  };
  if (name == "BrakeButton") {
    isBrakesOn = true;
    show(brakeRenderer, brakeButtonTex, 1);
  } else if (name == "NitrousButton") {
    if (NitrousIndicator::NitrousCount > 1) {
      if (auto* gauge = NitrousIndicator::Static.get()) gauge->isNitrousOn = true;
      show(nitrousButtonRenderer, nitrousButton, 1);
    }
  } else if (name == "pauseIngame") {
    show(pauseButtonRenderer, pauseButtonTex, 1);
  } else if (name == "resume") {
    pressed(3);
  } else if (name == "PlayAgain") {
    if (sound) sound->PlayClickSound();
    pressed(0);
  } else if (name == "mainmenu") {
    pressed(1);
    pressed(4);
  } else if (name == "fShare") {
    pressed(2);
  }
}

void UIControl::upState(float x, float y, float) {
  show(pauseButtonRenderer, pauseButtonTex, 0);
  show(nitrousButtonRenderer, nitrousButton, 0);
  show(brakeRenderer, brakeButtonTex, 0);
  isBrakesOn = false;
  qv::Engine& e = qv::engine();
  std::string name = rayHit(x, y);
  auto setActive = [](const qv::Ref<qv::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
  };
  if (name == "PlayAgain") {
    GamePlayController::isGameEnded = false;
    e.loadScene(e.activeScene().name);
  } else if (name == "mainmenu") {
    e.loadScene("mainMenu");
  } else if (name == "fShare") {
    qv::logInfo("fb share post");
  } else if (name == "resume") {
    e.setTimeScale(1);
    setActive(pauseButton, true);
    setActive(pauseMenu, false);
    setActive(coinIngameCointainer, true);
    setActive(distanceInGameContainer, true);
    setActive(NitrousUiParent, true);
    setActive(TutParent, true);
  } else if (name == "pauseIngame") {
    e.setTimeScale(0);
    setActive(pauseMenu, true);
    setActive(coinIngameCointainer, false);
    setActive(distanceInGameContainer, false);
    setActive(NitrousUiParent, false);
    setActive(pauseButton, false);
    setActive(TutParent, false);
  } else if (name == "NitrousButton") {
    if (auto* gauge = NitrousIndicator::Static.get()) gauge->isNitrousOn = false;
    playerCarControl::isDoubleSpeed = 1;
  }
  for (auto& r : buttonRenders) show(r, buttonTex, 0);
}

void UIControl::onGameEnd(qv::Object*, const void*) {
  for (auto* o : {&pauseMenu, &coinIngameCointainer, &distanceInGameContainer, &NitrousUiParent, &pauseButton})
    if (auto* g = o->get()) g->setActive(false);
}
