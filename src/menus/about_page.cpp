// Back-key handling of the about page.
#include "menus/about_page.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

void AboutPage::update() {
  if (!qv::engine().get<qv::Input>().backKeyUp()) return;
  // Each reference may be empty and is tested on its own, so a missing page or menu does not stop
  // the other switch.
  if (auto* o = AboutObject.get()) o->setActive(false);
  if (auto* o = MainMenuObject.get()) o->setActive(true);
}

void AboutPage::remapRefs(const qv::CloneMap& m) {
  m(AboutObject);
  m(MainMenuObject);
  m(CrossPromo);
}
