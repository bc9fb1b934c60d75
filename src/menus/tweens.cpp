// Hiding puts the object back on its resting place, so a slide cut short never
// shifts where the next one ends.
#include "menus/tweens.h"

#include "core/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/tweens/tween_system.h"

namespace {
// Slides an object in when it is enabled and undoes the slide when it is disabled. offsetOf gives
// where a side slide begins relative to the resting place, and false for kinds without an offset.
// onEnable keeps the resting place in startPos and the running tween in slide_, and onDisable
// needs both.
bool offsetOf(Tweenbuttons kind, qv::Vec3& out) {
  switch (kind) {
    case Tweenbuttons::slideToLeftSide:
      out = {-20, 0, 0};
      return true;
    case Tweenbuttons::slideToRightSide:
      out = {20, 0, 0};
      return true;
    case Tweenbuttons::bringToTop:
      out = {0, 40, 0};
      return true;
    case Tweenbuttons::bringToDown:
      out = {0, -40, 0};
      return true;
    default:
      return false;
  }
}
}  // namespace

void tweens::onEnable() {
  auto& t = transform();
  // Must be read before the translate below, or the slide would end at the shifted place: resting
  // at x = 5, slideToLeftSide starts at -15 and returns to 5 when unrotated and unscaled.
  startPos = t.localPosition();
  auto& system = qv::engine().get<qv::TweenSystem>();
  qv::Vec3 offset;
  if (buttonTween == Tweenbuttons::inGameEndScroller) {
    slide_ = system.moveTo(gameObject(), qv::Vec3{0, 0, 0}, kTime).local().ease(qv::Ease::EaseInOutBack).id();
  } else if (offsetOf(buttonTween, offset)) {
    t.translate(offset, qv::Space::Self);
    slide_ = system.moveTo(gameObject(), startPos, kTime).local().ease(qv::Ease::EaseInOutBack).id();
  }
  SoundController::Static.call(&SoundController::PlaySlider);
}

void tweens::onDisable() {
  // Stopped before the position is restored, so the tween cannot move the object again.
  if (slide_) qv::engine().get<qv::TweenSystem>().stop(slide_);
  slide_ = 0;
  transform().setLocalPosition(startPos);
}
