/*
 * Eases a material's alpha from a starting value to its own over unscaled time, beginning again at
 * each enable.
 */
#include "menus/fade_in.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

void FadeIn::onEnable() {
  elapsed_ = 0;
  apply();
}

void FadeIn::update() {
  if (elapsed_ >= seconds) return;
  elapsed_ += qv::engine().time().unscaledDeltaTime;
  apply();
}

void FadeIn::apply() {
  auto* r = gameObject().getComponent<qv::Renderer>();
  if (!r) return;
  qv::Color c = r->material().color();
  // Read before the first write below; reading it later would take a half-faded alpha as the goal.
  if (target_ < 0) target_ = c.a;
  const float t = seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
  c.a = from + (target_ - from) * t * t * (3 - 2 * t);
  r->material().setColor(c);
}
