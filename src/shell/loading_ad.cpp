/*
 * One routine, started on enable and stopped on disable or destroy, advances the bar and label
 * each frame and finally hides its own object.
 */
#include "shell/loading_ad.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/widgets/widget.h"

void LoadingAd::onEnable() {
  startTime = 15;
  countUp = startRoutine(loadAd());
}

void LoadingAd::onDisable() { countUp.stop(); }

void LoadingAd::onDestroy() { countUp.stop(); }

void LoadingAd::Start1() { countUp = startRoutine(loadAd()); }

qv::Routine LoadingAd::loadAd() {
  float elapsed = 0;
  for (;;) {
    if (elapsed >= startTime) {
      // Hiding the overlay ends this routine with it; nothing may follow.
      countUp.stop();
      qv::Widget::hide(gameObject());
      co_return;
    }
    elapsed += qv::engine().time().deltaTime;
    // With startTime 15 and elapsed 7.5, p is 50: the bar gets 0.5 and the label reads 50%.
    const float p = elapsed * 100 / startTime;
    if (qv::Sprite* bar = loading.get()) bar->setFillAmount(p / 100);
    if (qv::Label* label = PERCENTAGE.get()) label->text = std::to_string(static_cast<int>(p)) + "%";
    co_await qv::nextFrame();
  }
}
