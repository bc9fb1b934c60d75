// The about page: the back key returns to the main menu.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class AboutPage : public qv::Behaviour<AboutPage> {
 public:
  qv::Ref<qv::GameObject> AboutObject;
  qv::Ref<qv::GameObject> MainMenuObject;
  qv::Ref<qv::GameObject> CrossPromo;

  void update() override;
  void remapRefs(const qv::CloneMap& m) override;
  [[nodiscard]] std::string_view typeName() const override { return "AboutPage"; }
};
