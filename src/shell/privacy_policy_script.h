// The privacy-policy page the main menu opens; the back key or its close button
// returns to the menu panel.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class PrivacyPolicyScript : public qv::Behaviour<PrivacyPolicyScript> {
 public:
  qv::Ref<qv::GameObject> PrivacyObject;
  qv::Ref<qv::GameObject> MainMenuObject;

  static void declareOps(qv::OpBuilder<PrivacyPolicyScript>& b) {
    b.add("privacy_ok", &PrivacyPolicyScript::privacy_ok);
  }

  void update() override;
  void remapRefs(const qv::CloneMap& m) override;

  void privacy_ok();
};
