// Makes tweens and advances them in the frame's animation step.
#include "platform/tweens/tween_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace qv {

// Factory calls append tweens to one list and hand back references, and no factory advances
// anything itself. The frame's work is in animate(), which erases ended tweens, then takes each
// remaining one through its delay, the replacement of rivals on its channel, begin() and
// advance(). Entries leave the list only at the start of animate(), so stopping a tween from a
// callback does not disturb the loop.
TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}
TweenSystem::~TweenSystem() = default;

// Ids count up from 1. An object that is a template still gets a real tween, already finished, so
// chained setters have something to work on; the next animate() erases it.
Tween& TweenSystem::make(TweenKind kind, GameObject& object) {
  auto t = std::make_unique<Tween>(nextId_++, kind, object);
  t->createdFrame_ = engine_.frame();
  if (object.isTemplate()) {
    logError("a tween cannot run on the template '" + object.name() + "'");
    t->finished_ = true;
  }
  // The list owns each tween through a pointer, so the returned reference survives growth of the
  // vector, but not the erase in animate() once the tween has ended.
  tweens_.push_back(std::move(t));
  return *tweens_.back();
}

// The move, turn, scale, shake and punch tweens differ only in their kind and
// their one vector.
Tween& TweenSystem::makeToward(TweenKind kind, GameObject& object, Vec3 v, float time) {
  Tween& t = make(kind, object).time(time);
  t.v1_ = v;
  return t;
}

Tween& TweenSystem::moveTo(GameObject& object, Vec3 position, float time) {
  return makeToward(TweenKind::MoveTo, object, position, time);
}

Tween& TweenSystem::moveBy(GameObject& object, Vec3 amount, float time) {
  return makeToward(TweenKind::MoveBy, object, amount, time);
}

Tween& TweenSystem::rotateTo(GameObject& object, Vec3 euler, float time) {
  return makeToward(TweenKind::RotateTo, object, euler, time);
}

Tween& TweenSystem::rotateBy(GameObject& object, Vec3 euler, float time) {
  return makeToward(TweenKind::RotateBy, object, euler, time);
}

Tween& TweenSystem::scaleTo(GameObject& object, Vec3 scale, float time) {
  return makeToward(TweenKind::ScaleTo, object, scale, time);
}

Tween& TweenSystem::scaleBy(GameObject& object, Vec3 factor, float time) {
  return makeToward(TweenKind::ScaleBy, object, factor, time);
}

Tween& TweenSystem::shakePosition(GameObject& object, Vec3 amount, float time) {
  return makeToward(TweenKind::ShakePosition, object, amount, time);
}

Tween& TweenSystem::punchScale(GameObject& object, Vec3 amount, float time) {
  return makeToward(TweenKind::PunchScale, object, amount, time);
}

Tween& TweenSystem::colorTo(GameObject& object, Color color, float time) {
  Tween& t = make(TweenKind::ColorTo, object).time(time);
  t.c1_ = color;
  return t;
}

Tween& TweenSystem::fadeTo(GameObject& object, float alpha, float time) {
  Tween& t = make(TweenKind::FadeTo, object).time(time);
  t.f1_ = alpha;
  return t;
}

Tween& TweenSystem::valueTo(GameObject& owner, float from, float to, float time) {
  Tween& t = make(TweenKind::ValueFloat, owner).time(time);
  t.f0_ = from;
  t.f1_ = to;
  return t;
}

Tween& TweenSystem::valueTo(GameObject& owner, Vec3 from, Vec3 to, float time) {
  Tween& t = make(TweenKind::ValueVec3, owner).time(time);
  t.v0_ = from;
  t.v1_ = to;
  return t;
}

Tween& TweenSystem::valueTo(GameObject& owner, Color from, Color to, float time) {
  Tween& t = make(TweenKind::ValueColor, owner).time(time);
  t.c0_ = from;
  t.c1_ = to;
  return t;
}

// An ended tween is still found here until the next animate() erases it, which is why isRunning()
// checks its state as well.
Tween* TweenSystem::find(TweenId id) const {
  for (auto& t : tweens_)
    if (t->id_ == id) return t.get();
  return nullptr;
}

void TweenSystem::stop(TweenId id) {
  if (Tween* t = find(id)) t->cancel();
}

// Value tweens count too, because their owner is stored as the target.
void TweenSystem::stopAll(GameObject& object) {
  for (auto& t : tweens_)
    if (t->target_.get() == &object) t->cancel();
}

void TweenSystem::stopAll() {
  for (auto& t : tweens_) t->cancel();
}

bool TweenSystem::isRunning(TweenId id) const {
  Tween* t = find(id);
  return t && !t->finished_ && t->alive();
}

std::size_t TweenSystem::count(const GameObject& object) const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [&](auto& t) {
    return !t->finished_ && t->alive() && t->target_.get() == &object;
  }));
}

std::size_t TweenSystem::count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->finished_ && t->alive(); }));
}

// Only tweens that have begun are cancelled, so one still in its delay is left alone. With one
// move running and a second delayed by 2 seconds, the first keeps going until the second's delay
// has passed.
void TweenSystem::replaceSameChannel(const Tween& beginning) {
  const Tween::Channel ch = beginning.channel();
  if (ch == Tween::Channel::None) return;
  for (auto& t : tweens_)
    if (t.get() != &beginning && t->begun_ && !t->finished_ && t->channel() == ch &&
        t->target_.get() == beginning.target_.get())
      t->cancel();
}

void TweenSystem::animate(float scaledDelta) {
  std::erase_if(tweens_, [](auto& t) { return t->finished_ || !t->alive(); });
  const long long frame = engine_.frame();
  // The cap keeps a long stall from making tweens on unscaled time jump; scaledDelta is used as
  // passed in.
  const float unscaled = std::min(engine_.time().unscaledDeltaTime, Time::kMaxDelta);
  // Tweens made by callbacks below wait for the next frame.
  const std::size_t n = tweens_.size();
  // Indexing is needed because a callback may add a tween and reallocate the vector, which would
  // invalidate iterators; the Tween itself stays where it is.
  for (std::size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    // Catches tweens marked finished since the erase above, for instance by a callback earlier in
    // this pass.
    if (t.finished_) continue;
    if (!t.alive()) {
      t.finished_ = true;  // its object is gone: no callbacks
      continue;
    }
    // Skipping before elapsed_ grows means that the delay stands still as well while the object is
    // inactive.
    if (!t.target_.get()->activeInHierarchy()) continue;
    // Made earlier in this frame: its clock starts now, like a scheduled call's.
    float dt = t.createdFrame_ == frame ? 0.0f : (t.ignoreTimeScale_ ? unscaled : scaledDelta);
    if (dt <= 0) continue;
    if (!t.begun_) {
      t.elapsed_ += dt;
      if (t.elapsed_ < t.delay_) continue;
      // Only the time past the delay is played. With a delay of 0.5, elapsed_ at 0.48 and a step
      // of 0.05, elapsed_ becomes 0.53 and advance() gets 0.03.
      dt = t.elapsed_ - t.delay_;
      // Runs before begin(), so rivals are cancelled before this tween starts. If two begin in the
      // same pass, the later one in the list wins.
      replaceSameChannel(t);
      t.begin();
    }
    t.advance(engine_, dt);
  }
}

}  // namespace qv
