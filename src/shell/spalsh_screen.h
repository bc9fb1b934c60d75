// The logo splash: fades the logo in and hands over to the main menu once the
// player has been here before.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class SpalshScreen : public qv::Behaviour<SpalshScreen> {
 public:
  qv::Ref<qv::GameObject> logo;

  static void declareOps(qv::OpBuilder<SpalshScreen>& b) { b.add("loadMenuLevel", &SpalshScreen::loadMenuLevel); }

  void start() override;
  void update() override;
  void remapRefs(const qv::CloneMap& m) override;

  void loadMenuLevel();
};
