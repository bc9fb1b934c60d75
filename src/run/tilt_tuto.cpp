// Counts its showings in "tiltPlayTimes".
#include "run/tilt_tuto.h"

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/tweens/tween_system.h"

void TiltTuto::onEnable() {
  auto& settings = qv::service<qv::SettingsStore>();
  int n = settings.getInt("tiltPlayTimes", 0);
  // Stored values 0, 1 and 2 show the hint and become 1, 2 and 3; from 3 on the object is removed.
  if (n < 3) {
    transform().setLocalScale({1, 1, 1});
    settings.setInt("tiltPlayTimes", n + 1);
  } else {
    qv::engine().destroy(gameObject());
  }
  if (auto* d = description.get()) {
    // The scale must be saved before it is zeroed, because start() grows the description back to
    // it.
    originalScale = d->transform().localScale();
    d->transform().setLocalScale({0, 0, 0});
  }
}

void TiltTuto::start() {
  qv::Engine& e = qv::engine();
  // The description waits 1 second and grows for 0.5, which leaves about 1.5 seconds at full size.
  e.destroy(gameObject(), 3.0f);
  if (auto* d = description.get())
    e.get<qv::TweenSystem>().scaleTo(*d, originalScale, 0.5f).ease(qv::Ease::EaseOutQuad).delay(1.0f);
}

void TiltTuto::remapRefs(const qv::CloneMap& m) {
  m(description);
}
