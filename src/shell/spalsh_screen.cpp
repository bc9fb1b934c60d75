/*
 * Gives the splash two ways out, a 1.5 second timer and mouse button 0, both through
 * loadMenuLevel.
 */
#include "shell/spalsh_screen.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/tween_system.h"

void SpalshScreen::start() {
  invoke("loadMenuLevel", 1.5f);
  if (qv::GameObject* l = logo.get()) qv::engine().get<qv::TweenSystem>().fadeTo(*l, 1.0f, 1.0f);
  qv::engine().get<qv::Screen>().setSleepTimeout(qv::Screen::kNeverSleep);
}

void SpalshScreen::update() {
  if (qv::engine().get<qv::Input>().getMouseButton(0)) loadMenuLevel();
}

void SpalshScreen::loadMenuLevel() {
  // Without this key no scene is loaded, whichever of the two made the call.
  if (qv::service<qv::SettingsStore>().hasKey("FirstTimeEntry")) qv::engine().loadScene("MainMenu");
}

void SpalshScreen::remapRefs(const qv::CloneMap& m) {
  m(logo);
}
