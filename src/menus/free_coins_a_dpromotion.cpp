// This panel clicks on release; "Download" has nothing behind it in this game.
#include "menus/free_coins_a_dpromotion.h"

#include "core/menu_ray.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

void freeCoinsADpromotion::update() {
  auto& in = qv::engine().get<qv::Input>();
  if (in.getMouseButtonUp(0)) MouseUp(in.mousePosition());
  if (in.backKeyUp()) backToSelection();
}

void freeCoinsADpromotion::MouseUp(qv::Vec3 a) {
  auto name = menus::rayHit(uiCamera, a);
  if (!name) return;
  // The click sounds for whatever object the ray hits, not only the two names tested below; a
  // release over nothing stays silent.
  menus::playClick();
  qv::logInfo(gameObject().name() + "    " + *name);
  if (*name == "Download") return;
  if (*name == "BACK") backToSelection();
}

// Shared by the back key and "BACK". Showing the selection runs its onEnable, which refreshes the
// model, texts and buy or play button.
void freeCoinsADpromotion::backToSelection() {
  menus::show(carSelectionMenu);
  gameObject().setActive(false);
}

void freeCoinsADpromotion::remapRefs(const qv::CloneMap& m) {
  m(carSelectionMenu);
  m(uiCamera);
  m(showCointainer);
  m(notAvailContainer);
}
