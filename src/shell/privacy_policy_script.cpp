/*
 * Polls the back key on every update and closes the page through privacy_ok, the same method that
 * is registered by name for other callers.
 */
#include "shell/privacy_policy_script.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/widgets/widget.h"

void PrivacyPolicyScript::update() {
  if (qv::engine().get<qv::Input>().backKeyUp()) privacy_ok();
}

void PrivacyPolicyScript::privacy_ok() {
  if (qv::GameObject* page = PrivacyObject.get()) qv::Widget::hide(*page);
  if (qv::GameObject* menu = MainMenuObject.get()) qv::Widget::show(*menu);
}

void PrivacyPolicyScript::remapRefs(const qv::CloneMap& m) {
  m(PrivacyObject);
  m(MainMenuObject);
}
