/*
 * Starts a 1.5 second timer and the logo fade; the timer and a held mouse button both lead to
 * loadMenuLevel.
 */
#include "shell/spalsh_screen.h"

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/tweens/tween_system.h"

void SpalshScreen::start() {
  // The string must match the name registered in declareOps.
  invoke("loadMenuLevel", 1.5f);
  if (qv::GameObject* l = logo.get()) qv::engine().get<qv::TweenSystem>().fadeTo(*l, 1.0f, 1.0f);
  qv::engine().get<qv::Screen>().setSleepTimeout(qv::Screen::kNeverSleep);
}

void SpalshScreen::update() {
  if (qv::engine().get<qv::Input>().getMouseButton(0)) loadMenuLevel();
}

void SpalshScreen::loadMenuLevel() {
  // Without this key, neither the timer nor a press leaves the scene.
  if (qv::service<qv::SettingsStore>().hasKey("FirstTimeEntry")) qv::engine().loadScene("MainMenu");
}

void SpalshScreen::remapRefs(const qv::CloneMap& m) {
  m(logo);
}
