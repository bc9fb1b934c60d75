// A tween's configuration and how one frame of it changes its object.
#include "platform/tweens/tween.h"

#include <cmath>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/color_target.h"

namespace qv {

namespace {

// Brings an angle into -180 up to, but not including, 180: 270 gives -90, and 180 gives -180. fmod
// keeps the sign of its input, so a negative remainder needs another 360.
float wrap180(float deg) {
  deg = std::fmod(deg + 180.0f, 360.0f);
  if (deg < 0) deg += 360.0f;
  return deg - 180.0f;
}

// Hands back the end points themselves at 0 and 1, so interpolation rounding cannot leave a
// finished tween slightly off.
Vec3 lerpExact(Vec3 a, Vec3 b, float e) { return e == 1 ? b : (e == 0 ? a : lerp(a, b, e)); }

Color lerpExact(Color a, Color b, float e) {
  if (e == 1) return b;
  if (e == 0) return a;
  return {lerpf(a.r, b.r, e), lerpf(a.g, b.g, e), lerpf(a.b, b.b, e), lerpf(a.a, b.a, e)};
}

// Decays linearly: effects are about the time left, not a curve.
float shakeAxis(Random& rnd, float amount, float left) {
  // The sign of the amount does not matter: 2 or -2 with a quarter left gives an offset within 0.5
  // either way. With nothing left, no random number is drawn.
  float a = std::fabs(amount) * left;
  return a > 0 ? rnd.range(-a, a) : 0.0f;
}

float punchAxis(float amount, float fraction) {
  return amount < 0 ? -punch(-amount, fraction) : punch(amount, fraction);
}

// Keeps a throwing callback from cutting short the rest of the tween's step. Only exceptions
// derived from std::exception are caught; others pass on to the caller.
template <class F>
void guardedCallback(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logError(std::string("a tween ") + what + " callback failed: " + e.what());
  }
}

}  // namespace

// Reads no start value from the object yet; begin does that, so a delayed tween starts from
// wherever the object is by then.
Tween::Tween(TweenId id, TweenKind kind, GameObject& target) : id_(id), kind_(kind), target_(&target) {}

Tween& Tween::time(float seconds) {
  // Negative input becomes 0, which advance treats as a cycle that ends on its first step.
  time_ = seconds > 0 ? seconds : 0;
  return *this;
}
Tween& Tween::delay(float seconds) {
  delay_ = seconds > 0 ? seconds : 0;
  return *this;
}
Tween& Tween::ease(Ease e) {
  ease_ = e;
  return *this;
}
Tween& Tween::loop(LoopType l) {
  loop_ = l;
  return *this;
}
Tween& Tween::ignoreTimeScale(bool on) {
  ignoreTimeScale_ = on;
  return *this;
}
Tween& Tween::local(bool on) {
  local_ = on;
  return *this;
}
Tween& Tween::space(Space s) {
  space_ = s;
  return *this;
}
Tween& Tween::includeChildren(bool on) {
  includeChildren_ = on;
  return *this;
}

Tween& Tween::onUpdate(std::string op) {
  updateOp_ = std::move(op);
  return *this;
}
Tween& Tween::onUpdateTarget(GameObject& target) {
  updateTarget_ = Ref<GameObject>(&target);
  // Remembers that a receiver was chosen. Once that object is gone the message is dropped instead
  // of going to the tweened object.
  hasUpdateTarget_ = true;
  return *this;
}
Tween& Tween::onUpdate(FloatFn fn) {
  // A mismatched callback is logged and stored but not called, since only a ValueFloat tween hands
  // a value to fireUpdate.
  if (kind_ != TweenKind::ValueFloat) logError("a float update callback on a tween that has no float value");
  updateFloat_ = std::move(fn);
  return *this;
}
Tween& Tween::onUpdate(Vec3Fn fn) {
  if (kind_ != TweenKind::ValueVec3) logError("a vector update callback on a tween that has no vector value");
  updateVec3_ = std::move(fn);
  return *this;
}
Tween& Tween::onUpdate(ColorFn fn) {
  if (kind_ != TweenKind::ValueColor) logError("a colour update callback on a tween that has no colour value");
  updateColor_ = std::move(fn);
  return *this;
}
Tween& Tween::onUpdate(VoidFn fn) {
  // Kept apart from the typed callbacks and the operation name, so one tween can have all of them;
  // fireUpdate runs the typed one first and sends the message last.
  updateVoid_ = std::move(fn);
  return *this;
}
Tween& Tween::onComplete(std::string op) {
  completeOp_ = std::move(op);
  return *this;
}
Tween& Tween::onCompleteTarget(GameObject& target) {
  completeTarget_ = Ref<GameObject>(&target);
  hasCompleteTarget_ = true;
  return *this;
}
Tween& Tween::onComplete(VoidFn fn) {
  complete_ = std::move(fn);
  return *this;
}
Tween& Tween::owner(Object& o) {
  owner_ = Ref<Object>(&o);
  hasOwner_ = true;
  return *this;
}

// Shake and punch fall under None although they write position and scale: they add offsets on top
// of other motion and so claim no channel.
Tween::Channel Tween::channel() const {
  switch (kind_) {
    case TweenKind::MoveTo:
    case TweenKind::MoveBy:
      return Channel::Position;
    case TweenKind::RotateTo:
    case TweenKind::RotateBy:
      return Channel::Rotation;
    case TweenKind::ScaleTo:
    case TweenKind::ScaleBy:
      return Channel::Scale;
    case TweenKind::ColorTo:
    case TweenKind::FadeTo:
      return Channel::Color;
    default:
      return Channel::None;
  }
}

// The flag tells a tween that never had an owner from one whose owner has been removed; both have
// a null reference.
bool Tween::alive() const { return target_.get() && (!hasOwner_ || owner_.get()); }

// Needs a live target, as the reference is used unchecked. It captures what apply later works
// from, so it must run before the first advance.
void Tween::begin() {
  begun_ = true;
  Transform& tr = target_.get()->transform();
  applied_ = {};
  appliedTurn_ = {};
  switch (kind_) {
    case TweenKind::MoveBy:
      // Turned into world axes once, so that the object rotating during the move does not bend its
      // path.
      moveDir_ = space_ == Space::Self ? tr.rotation() * v1_ : v1_;
      base_ = written_ = tr.position();
      break;
    case TweenKind::RotateBy:
      // Base and written value start equal, so the first addTurn sees a difference only if
      // something else has turned the object.
      baseTurn_ = writtenTurn_ = space_ == Space::Self ? tr.localRotation() : tr.rotation();
      break;
    case TweenKind::ShakePosition:
    case TweenKind::PunchScale:
      base_ = written_ = offsetValue(tr);
      break;
    case TweenKind::MoveTo:
      start_ = local_ ? tr.localPosition() : tr.position();
      end_ = v1_;
      break;
    case TweenKind::RotateTo: {
      start_ = local_ ? tr.localEulerAngles() : tr.eulerAngles();
      Vec3 d = v1_ - start_;
      // Makes each axis take the shorter way round: from 350 to 10 the difference of -340 becomes
      // 20, and the end is 370.
      end_ = start_ + Vec3{wrap180(d.x), wrap180(d.y), wrap180(d.z)};
      break;
    }
    case TweenKind::ScaleTo:
      start_ = tr.localScale();
      end_ = v1_;
      break;
    case TweenKind::ScaleBy:
      start_ = tr.localScale();
      end_ = scaleEach(start_, v1_);
      break;
    case TweenKind::ColorTo:
    case TweenKind::FadeTo: {
      // Each colour target keeps its own start colour, so differently tinted children fade from
      // where they were. Targets added after this point are not picked up.
      tints_.clear();
      auto collect = [this](GameObject& g) {
        for (auto& c : g.components())
          if (auto* ct = dynamic_cast<ColorTarget*>(c.get()))
            tints_.push_back({Ref<Component>(c.get()), ct->tweenColor()});
      };
      if (includeChildren_)
        target_.get()->walk(collect);
      else
        collect(*target_.get());
      break;
    }
    default:
      break;
  }
}

void Tween::apply(Engine& engine, float fraction, bool last) {
  // Ping-pong plays its reverse cycles backwards in time.
  const float f = reversed_ ? 1 - fraction : fraction;
  // e may leave 0..1 on overshooting curves, while f stays linear. Shake and punch work from f, so
  // the chosen easing does not affect them.
  const float e = qv::ease(ease_, f);
  std::optional<float> value;
  switch (kind_) {
    case TweenKind::ValueFloat:
      value = e == 1 ? f1_ : (e == 0 ? f0_ : f0_ + (f1_ - f0_) * e);
      break;
    case TweenKind::ValueVec3:
    case TweenKind::ValueColor:
      applyValue(e);
      break;
    case TweenKind::ColorTo:
    case TweenKind::FadeTo:
      applyColor(e);
      break;
    default:
      applyTransform(engine, e, f, last);
      break;
  }
  fireUpdate(engine, value);
}

void Tween::applyTransform(Engine& engine, float e, float f, bool last) {
  Transform& tr = target_.get()->transform();
  switch (kind_) {
    case TweenKind::MoveTo: {
      Vec3 p = lerpExact(start_, end_, e);
      local_ ? tr.setLocalPosition(p) : tr.setPosition(p);
      break;
    }
    case TweenKind::MoveBy:
      addOffset(tr, e == 1 ? moveDir_ : moveDir_ * e);
      break;
    case TweenKind::RotateTo: {
      // Ends on the angles as given, 10 rather than the unwrapped 370 from begin.
      Vec3 r = e == 1 ? v1_ : lerp(start_, end_, e);
      local_ ? tr.setLocalEulerAngles(r) : tr.setEulerAngles(r);
      break;
    }
    case TweenKind::RotateBy:
      // Scaling the angles rather than blending two rotations keeps full turns: 720 degrees is a
      // turn of 360 at e = 0.5.
      addTurn(tr, Quat::euler(e == 1 ? v1_ : v1_ * e));
      break;
    case TweenKind::ScaleTo:
    case TweenKind::ScaleBy:
      // Writes the scale outright, so changes made by others during the tween are overwritten,
      // unlike with PunchScale.
      tr.setLocalScale(lerpExact(start_, end_, e));
      break;
    case TweenKind::ShakePosition: {
      Vec3 offset{};
      if (!last) {
        Random& rnd = engine.get<Random>();
        // On a reversed ping-pong cycle f falls from 1 to 0, so the shake grows instead of fading;
        // the last step still returns to zero offset.
        const float left = 1 - f;
        offset = {shakeAxis(rnd, v1_.x, left), shakeAxis(rnd, v1_.y, left), shakeAxis(rnd, v1_.z, left)};
      }
      addOffset(tr, offset);
      break;
    }
    case TweenKind::PunchScale:
      addOffset(tr, last ? Vec3{} : Vec3{punchAxis(v1_.x, f), punchAxis(v1_.y, f), punchAxis(v1_.z, f)});
      break;
    default:
      break;
  }
}

// By-tweens and effects add an offset to a base value instead of stepping the
// value itself, so that float rounding never piles up: while nothing else
// touches the value the base stays as it began and the end lands exactly on
// base + the whole offset (a shaken camera is back exactly where it stood).
// When something else changed the value since the last write, the base takes
// that change on, so the tween adds to other motion of the object.
Vec3 Tween::offsetValue(const Transform& tr) const {
  // MoveBy stays in world space whatever local_ says, because moveDir_ is in world axes.
  switch (kind_) {
    case TweenKind::MoveBy:
      return tr.position();
    case TweenKind::PunchScale:
      return tr.localScale();
    default:
      return local_ ? tr.localPosition() : tr.position();
  }
}

// Must choose the same property and space as offsetValue; addOffset compares and subtracts values
// read by one and written by the other.
void Tween::setOffsetValue(Transform& tr, Vec3 v) const {
  switch (kind_) {
    case TweenKind::MoveBy:
      tr.setPosition(v);
      break;
    case TweenKind::PunchScale:
      tr.setLocalScale(v);
      break;
    default:
      local_ ? tr.setLocalPosition(v) : tr.setPosition(v);
      break;
  }
}

void Tween::addOffset(Transform& tr, Vec3 offset) {
  const Vec3 now = offsetValue(tr);
  // With base 10 and offset 2 the written value is 12. If something else moves it to 15, the base
  // becomes 13, and a next offset of 3 gives 16.
  if (now != written_) base_ = now - applied_;
  setOffsetValue(tr, base_ + offset);
  applied_ = offset;
  written_ = offsetValue(tr);  // as read back: a child's world position is rounded
}

// The counterpart of addOffset for rotations, where order matters: a turn about the object's own
// axes goes on the right, one about world axes on the left, and the inverse must be taken off on
// that same side.
void Tween::addTurn(Transform& tr, Quat turn) {
  const bool self = space_ == Space::Self;
  const Quat now = self ? tr.localRotation() : tr.rotation();
  if (!(now == writtenTurn_))
    baseTurn_ = (self ? now * appliedTurn_.inverse() : appliedTurn_.inverse() * now).normalized();
  const Quat q = (self ? baseTurn_ * turn : turn * baseTurn_).normalized();
  self ? tr.setLocalRotation(q) : tr.setRotation(q);
  appliedTurn_ = turn;
  writtenTurn_ = self ? tr.localRotation() : tr.rotation();
}

void Tween::applyColor(float e) {
  for (auto& t : tints_) {
    Component* c = t.component.get();
    // Components removed since begin are skipped; the others go on changing colour.
    if (!c) continue;
    auto* ct = dynamic_cast<ColorTarget*>(c);
    if (!ct) continue;
    // A fade keeps each target's own red, green and blue and moves only alpha towards f1_.
    Color end = kind_ == TweenKind::FadeTo ? Color{t.start.r, t.start.g, t.start.b, f1_} : c1_;
    ct->setTweenColor(lerpExact(t.start, end, e));
  }
}

void Tween::applyValue(float e) {
  if (kind_ == TweenKind::ValueVec3) {
    Vec3 v = lerpExact(v0_, v1_, e);
    if (updateVec3_) guardedCallback("update", [&] { updateVec3_(v); });
  } else {
    Color c = lerpExact(c0_, c1_, e);
    if (updateColor_) guardedCallback("update", [&] { updateColor_(c); });
  }
}

void Tween::fireUpdate(Engine& engine, std::optional<float> value) {
  if (value && updateFloat_) guardedCallback("update", [&] { updateFloat_(*value); });
  // A callback may have ended this tween, so the flag is read again before each further
  // notification.
  if (finished_) return;
  if (updateVoid_) guardedCallback("update", [&] { updateVoid_(); });
  if (finished_ || updateOp_.empty()) return;
  GameObject* to = hasUpdateTarget_ ? updateTarget_.get() : target_.get();
  // An inactive receiver gets nothing, as with any message; that is not an error.
  if (to && to->activeInHierarchy()) engine.sendMessage(*to, updateOp_, value, true);
}

void Tween::fireComplete(Engine& engine) {
  if (complete_) guardedCallback("completion", [&] { complete_(); });
  if (completeOp_.empty()) return;
  GameObject* to = hasCompleteTarget_ ? completeTarget_.get() : target_.get();
  if (to && to->activeInHierarchy()) engine.sendMessage(*to, completeOp_, std::nullopt, true);
}

// Order matters here: the value is applied and update callbacks run first, then the cycle is
// closed and completion is reported. The last step passes exactly 1, so the end value is reached
// even when dt overshoots.
void Tween::advance(Engine& engine, float dt) {
  cycle_ += dt;
  const bool cycleEnd = time_ <= 0 || cycle_ >= time_;
  apply(engine, cycleEnd ? 1.0f : cycle_ / time_, cycleEnd);
  // A tween ended by its own update callback reports no completion.
  if (!cycleEnd || finished_) return;
  if (loop_ == LoopType::None) {
    // Set before the callback, so that a cancel from inside it returns at once.
    finished_ = true;
    fireComplete(engine);
    return;
  }
  // Carries the surplus time into the next cycle: 1.2 s into a 0.5 s cycle leaves 0.2. Whole
  // cycles skipped that way bring no extra completion calls or direction changes. A zero length
  // must not reach fmod, which would give NaN.
  cycle_ = time_ > 0 ? std::fmod(cycle_ - time_, time_) : 0;
  if (loop_ == LoopType::PingPong) reversed_ = !reversed_;
  fireComplete(engine);
}

// Calls no callbacks. A shake or punch gets a zero offset through addOffset, which keeps changes
// others have made; other kinds stay where they are. Before begin there is no base value to go
// back to, hence the early return.
void Tween::cancel() {
  if (finished_) return;
  finished_ = true;
  GameObject* o = target_.get();
  if (!o || !begun_) return;
  if (kind_ == TweenKind::ShakePosition || kind_ == TweenKind::PunchScale) addOffset(o->transform(), {});
  applied_ = {};
}

}  // namespace qv
