// One tween: what it changes on which object, its timing, easing and callbacks.
// Tweens are made by qv::TweenSystem and configured by chaining right after creation:
//   tweens.moveTo(button, rest, 0.5f).local().ease(qv::Ease::EaseInOutBounce).delay(0.6f);
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/tweens/easing.h"

namespace qv {

class Engine;

enum class LoopType { None, Loop, PingPong };

enum class TweenKind {
  MoveTo,
  MoveBy,
  RotateTo,
  RotateBy,
  ScaleTo,
  ScaleBy,
  ShakePosition,
  PunchScale,
  ColorTo,
  FadeTo,
  ValueFloat,
  ValueVec3,
  ValueColor,
};

using TweenId = std::uint64_t;

class Tween {
 public:
  using FloatFn = std::function<void(float)>;
  using Vec3Fn = std::function<void(Vec3)>;
  using ColorFn = std::function<void(Color)>;
  using VoidFn = std::function<void()>;

  Tween(TweenId id, TweenKind kind, GameObject& target);

  // ---- configuration (chain right after creation; changes after the tween has
  //      begun are not guaranteed to take effect)
  Tween& time(float seconds);
  // Seconds before it begins; start values are taken when it begins.
  Tween& delay(float seconds);
  Tween& ease(Ease e);  // default EaseOutExpo
  // Loop restarts from the start values, PingPong runs back and forth; both run
  // until stopped and call the completion callback at the end of every cycle.
  // The delay is waited once, before the first cycle.
  Tween& loop(LoopType l);
  // Runs on unscaled frame time (still clamped to a third of a second a frame).
  Tween& ignoreTimeScale(bool on = true);
  // moveTo, rotateTo, shakePosition: in the parent's space instead of world space.
  Tween& local(bool on = true);
  // moveBy, rotateBy: along the object's own axes (Space::Self, the default) or world axes.
  Tween& space(Space s);
  // colorTo, fadeTo: also every descendant's colour targets (default true).
  Tween& includeChildren(bool on);

  // Update callback, every frame the tween changes its value, after the change.
  // By operation name: sent to the update target (default: the tweened object);
  // a float value tween passes its value, the others pass nothing.
  Tween& onUpdate(std::string op);
  Tween& onUpdateTarget(GameObject& target);
  Tween& onUpdate(FloatFn fn);  // float value tweens
  Tween& onUpdate(Vec3Fn fn);   // Vec3 value tweens
  Tween& onUpdate(ColorFn fn);  // colour value tweens
  Tween& onUpdate(VoidFn fn);   // any tween
  // Completion callback, once, after the last update (which carries the exact end value).
  Tween& onComplete(std::string op);
  Tween& onCompleteTarget(GameObject& target);
  Tween& onComplete(VoidFn fn);
  // The tween also ends, silently, once this object or component is removed (for
  // callbacks that capture something other than the tweened object).
  Tween& owner(Object& o);

  // ---- queries
  [[nodiscard]] TweenId id() const noexcept { return id_; }
  [[nodiscard]] TweenKind kind() const noexcept { return kind_; }
  // The tweened object; null once it has been removed.
  [[nodiscard]] GameObject* target() const noexcept { return target_.get(); }
  [[nodiscard]] bool begun() const noexcept { return begun_; }
  [[nodiscard]] bool finished() const noexcept { return finished_; }

 private:
  friend class TweenSystem;

  // The transform channel a tween writes; a beginning tween replaces running
  // tweens of the same channel on its object.
  enum class Channel { None, Position, Rotation, Scale, Color };
  [[nodiscard]] Channel channel() const;
  [[nodiscard]] bool alive() const;
  // Moves the current cycle on by dt seconds, applies it and runs the callbacks.
  void advance(Engine& engine, float dt);
  void begin();
  void apply(Engine& engine, float fraction, bool last);
  void applyTransform(Engine& engine, float e, float fraction, bool last);
  void applyColor(float e);
  // Offsets on top of a base value (by-tweens, shake, punch): see tween.cpp.
  void addOffset(Transform& tr, Vec3 offset);
  void addTurn(Transform& tr, Quat turn);
  [[nodiscard]] Vec3 offsetValue(const Transform& tr) const;
  void setOffsetValue(Transform& tr, Vec3 v) const;
  void applyValue(float e);
  void fireUpdate(Engine& engine, std::optional<float> value);
  void fireComplete(Engine& engine);
  void cancel();  // ends it; effects (shake, punch) take their offset back

  TweenId id_;
  TweenKind kind_;
  Ref<GameObject> target_;
  Ref<Object> owner_;
  bool hasOwner_ = false;
  long long createdFrame_ = -1;

  float time_ = 1;
  float delay_ = 0;
  Ease ease_ = Ease::EaseOutExpo;
  LoopType loop_ = LoopType::None;
  bool ignoreTimeScale_ = false;
  bool local_ = false;
  Space space_ = Space::Self;
  bool includeChildren_ = true;

  std::string updateOp_;
  Ref<GameObject> updateTarget_;
  bool hasUpdateTarget_ = false;
  FloatFn updateFloat_;
  Vec3Fn updateVec3_;
  ColorFn updateColor_;
  VoidFn updateVoid_;
  std::string completeOp_;
  Ref<GameObject> completeTarget_;
  bool hasCompleteTarget_ = false;
  VoidFn complete_;

  // Parameters given at creation: the end (or amount) and, for value tweens, the start.
  Vec3 v0_{}, v1_{};
  Color c0_{}, c1_{};
  float f0_ = 0, f1_ = 0;

  // Running state.
  float elapsed_ = 0;  // waited so far, until it begins
  float cycle_ = 0;    // seconds into the current cycle
  bool reversed_ = false;
  bool begun_ = false;
  bool finished_ = false;
  Vec3 start_{};  // captured at begin
  Vec3 end_{};
  Vec3 applied_{};                                   // offset currently added by a by-tween, shake or punch
  Vec3 base_{};                                      // the value under that offset
  Vec3 written_{};                                   // the value as last written, to notice other changes
  Vec3 moveDir_{};                                   // moveBy: the whole move in world axes, fixed when it begins
  Quat appliedTurn_{}, baseTurn_{}, writtenTurn_{};  // rotateBy, likewise
  struct Tint {
    Ref<Component> component;
    Color start;
  };
  std::vector<Tint> tints_;
};

}  // namespace qv
