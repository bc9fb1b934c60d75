// Press and release rules of the in-run buttons; brake and nitrous keys.
#include "run/ui_control.h"

#include <algorithm>

#include "core/menu_ray.h"
#include "core/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "run/game_play_controller.h"
#include "run/nitrous_indicator.h"
#include "run/player_car_control.h"

void UIControl::onEnable() { playerCarControl::gameEnded.bind<&UIControl::onGameEnd>(*this); }
void UIControl::onDisable() { playerCarControl::gameEnded.unbind<&UIControl::onGameEnd>(*this); }

// Also overwrites hit. An empty name means no object was found; it matches no button name, so the
// callers then take no button action.
std::string UIControl::rayHit(float x, float y) {
  auto* o = menus::rayHitObject(UICamera, {x, y, 0.0f}, hit);
  return o ? o->name() : std::string{};
}

// Turns the mouse, further touches and keys into the same button states. pointer_ must be set
// before each downState or upState call, because both use it to know whose press they are
// recording or clearing.
void UIControl::update() {
  auto& in = qv::engine().get<qv::Input>();
  qv::Vec3 p = in.mousePosition();
  pointer_ = kPrimary;
  if (in.getMouseButtonDown(0)) downState(p.x, p.y, p.z);
  if (in.getMouseButtonUp(0)) upState(p.x, p.y, p.z);
  // Each further finger presses and releases on its own.
  for (const qv::Touch& t : in.touches()) {
    // The primary touch is already handled through the mouse calls above; without this skip it
    // would press and release twice.
    if (t.primary) continue;
    pointer_ = t.id;
    if (t.down) downState(t.position.x, t.position.y, 0);
    if (t.up) upState(t.position.x, t.position.y, 0);
  }
  pointer_ = kPrimary;
  auto* gauge = NitrousIndicator::Static.get();
  // Releases are handled before presses, so a key that goes up and down again within one frame
  // leaves nitrous on.
  if (in.getKeyUp("Up") || in.getKeyUp("RightControl")) {
    if (gauge) gauge->isNitrousOn = false;
    menus::setLook(nitrousButtonRenderer, nitrousButton, 0);
    // The speed has to be restored here: once isNitrousOn is false the gauge's update() returns
    // early and would leave it at 1.5.
    playerCarControl::isDoubleSpeed = 1;
  }
  // The same threshold as the gauge, which ends a burn at 1 or less; starting one there would stop
  // at once.
  if ((in.getKeyDown("Up") || in.getKeyDown("RightControl")) && NitrousIndicator::NitrousCount > 1) {
    if (gauge) gauge->isNitrousOn = true;
    menus::setLook(nitrousButtonRenderer, nitrousButton, 1);
  }
  if (in.getKeyDown("Down") || in.getKeyDown("Space")) {
    isBrakesOn = true;
    menus::setLook(brakeRenderer, brakeButtonTex, 1);
  }
  if (in.getKeyUp("Down") || in.getKeyUp("Space")) {
    isBrakesOn = false;
    menus::setLook(brakeRenderer, brakeButtonTex, 0);
  }
}

// Entries of the current pointer do not count. If finger 2 holds the brake while the mouse is
// released, this returns true for "BrakeButton"; when finger 2 itself lifts, it returns false
// unless another pointer is on it.
bool UIControl::heldByAnother(std::string_view button) const {
  return std::any_of(pressedBy_.begin(), pressedBy_.end(),
                     [&](const auto& p) { return p.first != pointer_ && p.second == button; });
}

void UIControl::downState(float x, float y, float) {
  std::string name = rayHit(x, y);
  // Drops any entry left from an earlier press, so a pointer holds at most one button.
  std::erase_if(pressedBy_, [this](const auto& p) { return p.first == pointer_; });
  if (name.empty()) return;
  // Only these three are recorded, because they are the ones upState() asks heldByAnother() about.
  if (name == "BrakeButton" || name == "NitrousButton" || name == "pauseIngame") pressedBy_.emplace_back(pointer_, name);
  auto* sound = SoundController::Static.get();
  if (sound) sound->PlayClickSound();
  // The index follows the order of buttonRenders; a shorter list just leaves the look unchanged.
  auto pressed = [this](std::size_t i) {
    if (i < buttonRenders.size()) menus::setLook(buttonRenders[i], buttonTex, 1);
  };
  if (name == "BrakeButton") {
    isBrakesOn = true;
    menus::setLook(brakeRenderer, brakeButtonTex, 1);
  } else if (name == "NitrousButton") {
    if (NitrousIndicator::NitrousCount > 1) {
      if (auto* gauge = NitrousIndicator::Static.get()) gauge->isNitrousOn = true;
      menus::setLook(nitrousButtonRenderer, nitrousButton, 1);
    }
  } else if (name == "pauseIngame") {
    menus::setLook(pauseButtonRenderer, pauseButtonTex, 1);
  } else if (name == "resume") {
    pressed(3);
  } else if (name == "PlayAgain") {
    if (sound) sound->PlayClickSound();
    pressed(0);
  } else if (name == "mainmenu") {
    // "mainmenu" stands at two places in the list and the name does not tell which was hit, so
    // both change look.
    pressed(1);
    pressed(4);
  } else if (name == "fShare") {
    pressed(2);
  }
}

// The pointer's own entry goes first, then buttons that no other pointer holds return to normal.
// The action depends on what lies under the pointer at release, not on what it pressed, so sliding
// off a button before letting go cancels its action.
void UIControl::upState(float x, float y, float) {
  std::erase_if(pressedBy_, [this](const auto& p) { return p.first == pointer_; });
  // With one pointer (a mouse, a single finger) nothing else holds a button,
  // and a release lets go of all of them.
  if (!heldByAnother("pauseIngame")) menus::setLook(pauseButtonRenderer, pauseButtonTex, 0);
  if (!heldByAnother("NitrousButton")) menus::setLook(nitrousButtonRenderer, nitrousButton, 0);
  if (!heldByAnother("BrakeButton")) {
    menus::setLook(brakeRenderer, brakeButtonTex, 0);
    isBrakesOn = false;
  }
  qv::Engine& e = qv::engine();
  std::string name = rayHit(x, y);
  if (name == "PlayAgain") {
    // The flag is static, so loading the scene would not clear it by itself.
    GamePlayController::isGameEnded = false;
    e.loadScene(e.activeScene().name);
  } else if (name == "mainmenu") {
    e.loadScene("mainMenu");
  } else if (name == "fShare") {
    qv::logInfo("fb share post");
  } else if (name == "resume") {
    e.setTimeScale(1);
    menus::show(pauseButton);
    menus::hide(pauseMenu);
    menus::show(coinIngameCointainer);
    menus::show(distanceInGameContainer);
    menus::show(NitrousUiParent);
    menus::show(TutParent);
  } else if (name == "pauseIngame") {
    // Movement multiplied by the scaled deltaTime stands still until "resume" sets the scale back
    // to 1. The two branches show and hide the same set of objects in opposite ways and must be
    // kept in step.
    e.setTimeScale(0);
    menus::show(pauseMenu);
    menus::hide(coinIngameCointainer);
    menus::hide(distanceInGameContainer);
    menus::hide(NitrousUiParent);
    menus::hide(pauseButton);
    menus::hide(TutParent);
  } else if (name == "NitrousButton" && !heldByAnother("NitrousButton")) {
    // As with the keys, the burn flag and the speed are reset together, and only when no other
    // finger is still on the button.
    if (auto* gauge = NitrousIndicator::Static.get()) gauge->isNitrousOn = false;
    playerCarControl::isDoubleSpeed = 1;
  }
  for (auto& r : buttonRenders) menus::setLook(r, buttonTex, 0);
}

// Called through gameEnded at the crash, to clear the in-run controls and counters from the
// screen.
void UIControl::onGameEnd(qv::Object*, const void*) {
  for (auto* o : {&pauseMenu, &coinIngameCointainer, &distanceInGameContainer, &NitrousUiParent, &pauseButton})
    menus::hide(*o);
}
