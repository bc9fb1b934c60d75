// The tween library: makes tweens and advances them once a frame, after routines
// (frame step 6). Installed as a service: engine.get<qv::TweenSystem>().
//
// Rules every tween follows:
// - scaled game time unless ignoreTimeScale(): time scale 0 holds them, no callbacks;
// - a tween of an inactive object waits until the object is active again;
// - a removed target (or owner) ends its tweens silently, with no callbacks;
// - the last update applies and passes the exact end value, then the completion
//   callback runs once; callbacks by name go through Engine::sendMessage;
// - a tween made during another tween's callback first advances in the next frame;
// - move, rotate, scale and colour tweens replace running ones of the same kind of
//   change (position, rotation, scale, colour) on that object when they begin;
//   shakes, punches and value tweens never replace anything.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/tweens/tween.h"

namespace qv {

class Engine;

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // Position, world space unless .local() (then the parent's space).
  Tween& moveTo(GameObject& object, Vec3 position, float time);
  // Moves by an amount along the object's own axes unless .space(Space::World).
  Tween& moveBy(GameObject& object, Vec3 amount, float time);
  // Euler degrees (x pitch, y yaw, z roll), each axis the short way round; world
  // rotation unless .local().
  Tween& rotateTo(GameObject& object, Vec3 euler, float time);
  // Turns by Euler degrees (a full 360 spins once), own axes unless .space(Space::World).
  Tween& rotateBy(GameObject& object, Vec3 euler, float time);
  // Local scale to a value / multiplied by a factor per axis.
  Tween& scaleTo(GameObject& object, Vec3 scale, float time);
  Tween& scaleBy(GameObject& object, Vec3 factor, float time);
  // Shakes the position by up to `amount` per axis, dying away over the time; an
  // offset on top of whatever else moves the object, taken back at the end.
  Tween& shakePosition(GameObject& object, Vec3 amount, float time);
  // Punches the local scale by `amount` per axis and springs back to where it was.
  Tween& punchScale(GameObject& object, Vec3 amount, float time);
  // The colour of every ColorTarget component on the object (and its children unless
  // .includeChildren(false)); fadeTo changes alpha only.
  Tween& colorTo(GameObject& object, Color color, float time);
  Tween& fadeTo(GameObject& object, float alpha, float time);
  // Values passed to the update callback; `owner` is the object the tween belongs
  // to (it ends with it, and it is the default target of callbacks by name).
  Tween& valueTo(GameObject& owner, float from, float to, float time);
  Tween& valueTo(GameObject& owner, Vec3 from, Vec3 to, float time);
  Tween& valueTo(GameObject& owner, Color from, Color to, float time);

  // Ends a tween, or all of an object's tweens, without callbacks; a shake or
  // punch takes its offset back. Unknown ids are ignored.
  void stop(TweenId id);
  void stopAll(GameObject& object);
  void stopAll();
  [[nodiscard]] bool isRunning(TweenId id) const;
  // Tweens of the object that have not ended (waiting in their delay included).
  [[nodiscard]] std::size_t count(const GameObject& object) const;
  [[nodiscard]] std::size_t count() const;
  [[nodiscard]] Tween* find(TweenId id) const;

  [[nodiscard]] int order() const override { return 100; }
  void animate(float scaledDelta) override;

 private:
  Tween& make(TweenKind kind, GameObject& object);
  Tween& makeToward(TweenKind kind, GameObject& object, Vec3 v, float time);
  void replaceSameChannel(const Tween& beginning);

  Engine& engine_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  TweenId nextId_ = 1;
};

}  // namespace qv
