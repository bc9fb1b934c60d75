// The tween library in the frame loop: timing, callbacks, transform tweens, effects and lifetimes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/color_target.h"
#include "platform/tweens/tween_system.h"
#include "support/harness.h"

namespace {

using qv::Color;
using qv::Ease;
using qv::GameObject;
using qv::Vec3;

// Serves as a time tolerance: tween events fall on frame steps, so the delay test allows one and a
// half frames either way.
constexpr float kFrame = qvtest::Harness::kDelta;

// Receives tween callbacks by operation name.
class Receiver : public qv::Behaviour<Receiver> {
 public:
  // The strings registered here are the ones the tests pass to onUpdate and onComplete, so a
  // rename has to be made in both places.
  static void declareOps(qv::OpBuilder<Receiver>& b) {
    b.add("changeValue", &Receiver::changeValue);
    b.add("finished", &Receiver::finished);
  }
  void changeValue(float v) { values.push_back(v); }
  void finished() { ++completions; }
  std::vector<float> values;
  int completions = 0;
};

// Stands in for a renderer or text mesh.
class Tinted : public qv::Behaviour<Tinted>, public qv::ColorTarget {
 public:
  [[nodiscard]] Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
  // Starts at alpha 0 with three different colour parts, so a fade shows up in the alpha and any
  // change to red, green or blue is noticed.
  Color color{0.2f, 0.4f, 0.6f, 0.0f};
};

// Moves its object forward every frame after the tweens, as a chase camera does.
class Drifter : public qv::Behaviour<Drifter> {
 public:
  // Adds to the current position instead of setting one, so 60 frames give 12 units along world z
  // on top of whatever else moves the object.
  void lateUpdate() override { transform().translate({0, 0, 0.2f}, qv::Space::World); }
};

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TweenTest : public ::testing::Test {
 protected:
  // The scene callback fills in a, b and receiver, so they can be used only once h.start has run
  // it. Receiver sits on a, which is where callbacks by name go when a tween of a names no other
  // target.
  void SetUp() override {
    h.addScene("S", [this](qv::Engine& e) {
      a = &e.createObject("a");
      b = &e.createObject("b");
      receiver = &a->addComponent<Receiver>();
    });
    h.addScene("Other", [](qv::Engine& e) { e.createObject("other"); });
    h.start("S");
  }
  qv::TweenSystem& tweens() { return h.engine().get<qv::TweenSystem>(); }
  float now() { return static_cast<float>(h.engine().time().time); }

  qvtest::Harness h;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  Receiver* receiver = nullptr;
};

TEST_F(TweenTest, ValueTweenEndsOnTheExactValueAndCompletesOnce) {
  std::vector<float> seen;
  int done = 0;
  tweens()
      .valueTo(*a, 0, 1532.37f, 1)
      .ease(Ease::EaseInOutCubic)
      .onUpdate([&](float v) { seen.push_back(v); })
      .onComplete([&] { ++done; });
  // Runs beside the first value tween on the same object; both are expected to finish, because
  // value tweens do not replace each other.
  tweens().valueTo(*a, 3, 17.1f, 0.5f).onUpdate("changeValue").onComplete("finished");

  h.seconds(2);
  ASSERT_GT(seen.size(), 50u);
  // Compared exactly: the last update has to pass the end value itself, not an eased result that
  // comes close to it.
  EXPECT_EQ(seen.back(), 1532.37f);
  // This ease does not turn back on its way, so no value may be smaller than the one before it.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_EQ(done, 1);
  ASSERT_FALSE(receiver->values.empty());
  EXPECT_EQ(receiver->values.back(), 17.1f);
  // The first update comes after some time has passed, so it is already above the start value of
  // 3.
  EXPECT_GT(receiver->values.front(), 3.0f);
  EXPECT_EQ(receiver->completions, 1);
  EXPECT_EQ(tweens().count(*a), 0u);
}

TEST_F(TweenTest, CallbacksByNameGoToTheChosenTargets) {
  // With a Receiver on both objects, a callback sent to the wrong one would be recorded on a
  // instead of being lost.
  auto& other = b->addComponent<Receiver>();
  tweens()
      .valueTo(*a, 0, 1, 0.2f)
      .onUpdate("changeValue")
      .onUpdateTarget(*b)
      .onComplete("finished")
      .onCompleteTarget(*b);
  h.seconds(0.5f);
  EXPECT_TRUE(receiver->values.empty());
  EXPECT_EQ(receiver->completions, 0);
  EXPECT_EQ(other.values.back(), 1.0f);
  EXPECT_EQ(other.completions, 1);
}

TEST_F(TweenTest, UnknownOperationIsLoggedNotFatal) {
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors vector, so the previous sink must be put back
  // before this test returns.
  auto previous = qv::setLogSink([&](qv::LogLevel l, std::string_view m) {
    if (l == qv::LogLevel::Error) errors.emplace_back(m);
  });
  tweens().valueTo(*a, 0, 1, 0.1f).onComplete("noSuchOperation");
  h.seconds(0.3f);
  qv::setLogSink(previous);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("noSuchOperation"), std::string::npos);
}

TEST_F(TweenTest, DelayAndDurationRunOnTheGameClock) {
  float first = -1, completedAt = -1;
  // Times are measured from here, since the clock need not read zero once the scene has started.
  const float shownAt = now();
  tweens()
      .valueTo(*a, 0, 10, 1)
      .delay(1.2f)
      .onUpdate([&](float) {
        // The start value of -1 means "no update yet", so later updates leave the first time
        // alone.
        if (first < 0) first = now() - shownAt;
      })
      .onComplete([&] { completedAt = now() - shownAt; });
  // 1.1 s is still inside the 1.2 s delay. The next 1.5 s reach 2.6 s, past the expected end at
  // 1.2 + 1 = 2.2 s.
  h.seconds(1.1f);
  EXPECT_LT(first, 0) << "no update during the delay";
  EXPECT_EQ(tweens().count(*a), 1u) << "a waiting tween counts as running";
  h.seconds(1.5f);
  EXPECT_NEAR(first, 1.2f, 1.5f * kFrame);
  EXPECT_NEAR(completedAt, 2.2f, 1.5f * kFrame);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweensUnlessTheyIgnoreIt) {
  int updates = 0;
  tweens().moveTo(*a, {10, 0, 0}, 1).ease(Ease::Linear).onUpdate([&] { ++updates; });
  tweens().moveTo(*b, {10, 0, 0}, 1).ease(Ease::Linear).ignoreTimeScale();
  h.seconds(0.3f);
  h.engine().setTimeScale(0);
  const Vec3 held = a->transform().position();
  const int updatesBefore = updates;
  // Two seconds are more than the 0.7 s either tween has left, so a stays put only because its
  // clock stands still, while b runs to its end.
  h.seconds(2);
  EXPECT_EQ(a->transform().position(), held);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(b->transform().position(), Vec3(10, 0, 0)) << "unscaled tween finished while paused";
  h.engine().setTimeScale(1);
  // Covers the 0.7 s left of a's tween; the time spent paused must not count towards it.
  h.seconds(0.8f);
  EXPECT_EQ(a->transform().position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, MovesToAndByInLocalAndWorldSpace) {
  // a is the parent, turned 90 degrees about y (its +z points along world +x); b its child.
  a->transform().setPosition({10, 0, 0});
  a->transform().setEulerAngles({0, 90, 0});
  struct Case {
    const char* name;
    bool by;
    bool local;
    qv::Space space;
    Vec3 arg;
    Vec3 expectWorld;
  };
  // b starts at local (1, 0, 0), which is world (10, 0, -1).
  const Case cases[] = {
      {"to world", false, false, qv::Space::Self, {5, 5, 5}, {5, 5, 5}},
      {"to local", false, true, qv::Space::Self, {0, 0, 2}, {12, 0, 0}},
      {"by own axes", true, false, qv::Space::Self, {0, 0, 2}, {12, 0, -1}},
      {"by world axes", true, false, qv::Space::World, {0, 0, 2}, {10, 0, 1}},
  };
  // The parent turns local +z into world +x. So "to local" (0, 0, 2) is (10 + 2, 0, 0), and "by
  // own axes" goes from (10, 0, -1) to (12, 0, -1). "By world axes" adds the step unturned: z
  // becomes -1 + 2 = 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case moves b, so parent, position and rotation are set back first; the check below
    // confirms the common start.
    b->transform().setParent(&a->transform(), false);
    b->transform().setLocalPosition({1, 0, 0});
    b->transform().setLocalRotation({});
    expectNear(b->transform().position(), {10, 0, -1});
    qv::Tween& t = c.by ? tweens().moveBy(*b, c.arg, 0.5f) : tweens().moveTo(*b, c.arg, 0.5f);
    // The options are set on the returned tween before the next frame runs it. The bounce ease
    // makes the path uneven, but the end must still be exact.
    t.local(c.local).space(c.space).ease(Ease::EaseInOutBounce);
    h.seconds(0.25f);
    EXPECT_EQ(tweens().count(*b), 1u);
    h.seconds(0.4f);
    EXPECT_EQ(tweens().count(*b), 0u);
    expectNear(b->transform().position(), c.expectWorld);
  }
}

TEST_F(TweenTest, RotateToTakesTheShortWayAndLandsOnTheTarget) {
  a->transform().setEulerAngles({0, 340, 0});
  tweens().rotateTo(*a, {0, 25, 0}, 1).ease(Ease::Linear);
  h.seconds(0.5f);
  float yaw = a->transform().eulerAngles().y;
  // From 340 to 25 the short way is 45 degrees through 0, so halfway the yaw is near 2.5. The test
  // accepts both sides of the wrap; the long way back would be near 182.
  EXPECT_TRUE(yaw < 25 || yaw > 340) << "went the long way: " << yaw;
  h.seconds(0.6f);
  // Compares the directions the rotations point in, because one rotation can be written as
  // different Euler angles.
  expectNear(a->transform().rotation() * Vec3{0, 0, 1}, qv::Quat::euler(0, 25, 0) * Vec3{0, 0, 1}, 1e-5f);
}

TEST_F(TweenTest, DelayedScaleTakesItsStartWhenItBegins) {
  a->transform().setLocalScale({2, 3, 1});
  tweens().scaleTo(*a, {4, 4, 4}, 0.5f).delay(1).ease(Ease::EaseOutQuad);
  h.seconds(0.5f);
  // Changed during the delay: the tween has to start from this zero scale, not from the (2, 3, 1)
  // it had when the tween was made.
  a->transform().setLocalScale({0, 0, 0});
  h.seconds(0.45f);
  EXPECT_EQ(a->transform().localScale(), Vec3(0, 0, 0));
  // Now at 1.25 s, halfway through the 0.5 s run. EaseOutQuad has covered about three quarters by
  // then, so the scale is near 3.
  h.seconds(0.3f);
  Vec3 mid = a->transform().localScale();
  EXPECT_GT(mid.x, 0);
  EXPECT_LT(mid.x, 4);
  h.seconds(0.3f);
  EXPECT_EQ(a->transform().localScale(), Vec3(4, 4, 4));
}

TEST_F(TweenTest, ShakeLeavesTheObjectWhereItStarted) {
  const Vec3 start{3, 4, 5};
  a->transform().setPosition(start);
  tweens().shakePosition(*a, {1, 1, 1}, 0.6f);
  bool moved = false;
  for (int i = 0; i < 30; ++i) {
    h.step();
    Vec3 d = a->transform().position() - start;
    // The limit is on the squared length, so it stands for a shift of about 0.001.
    if (d.lengthSquared() > 1e-6f) moved = true;
    // The amount given to shakePosition is a bound for each axis, checked in every frame and not
    // just at the end.
    EXPECT_LE(std::fabs(d.x), 1.0f);
    EXPECT_LE(std::fabs(d.y), 1.0f);
    EXPECT_LE(std::fabs(d.z), 1.0f);
  }
  EXPECT_TRUE(moved);
  h.seconds(0.5f);
  expectNear(a->transform().position(), start, 1e-5f);
}

TEST_F(TweenTest, ShakeAddsToOtherMotionOfTheObject) {
  b->addComponent<Drifter>();
  h.step();  // the drifter starts
  const Vec3 start = b->transform().position();
  tweens().shakePosition(*b, {1, 1, 1}, 0.6f);
  h.step(60);
  // The expected drift is 60 * 0.2 = 12. A shake that put back a saved position would wipe this
  // out; it has to take away just its own offset. The tolerance is wider because 60 additions
  // gather rounding error.
  expectNear(b->transform().position(), start + Vec3{0, 0, 0.2f * 60}, 1e-3f);
}

TEST_F(TweenTest, OverlappingPunchesSpringBackToTheOriginalScale) {
  a->transform().setLocalScale({1, 2, 1});
  tweens().punchScale(*a, {1, 1, 0}, 0.3f);
  h.step(5);
  EXPECT_NE(a->transform().localScale(), Vec3(1, 2, 1));
  // The punch has 0 on z, so that axis must stay exactly 1 while the others move.
  EXPECT_EQ(a->transform().localScale().z, 1.0f);
  // Starts while the first punch still holds the scale away from rest. Taking that scale as the
  // original would leave the object at the wrong size at the end.
  tweens().punchScale(*a, {1, 1, 0}, 0.3f);
  h.seconds(0.5f);
  expectNear(a->transform().localScale(), {1, 2, 1}, 1e-5f);
}

TEST_F(TweenTest, ColourAndAlphaReachEveryTargetOfTheObjectAndItsChildren) {
  auto& own = a->addComponent<Tinted>();
  b->transform().setParent(&a->transform());
  auto& child = b->addComponent<Tinted>();
  // Children are included by default, so b's target is coloured without being asked for.
  tweens().colorTo(*a, {1, 0, 0, 1}, 1).delay(0.2f);
  h.seconds(1.5f);
  EXPECT_EQ(own.color, Color(1, 0, 0, 1));
  EXPECT_EQ(child.color, Color(1, 0, 0, 1));

  own.color = {0.2f, 0.4f, 0.6f, 0};
  child.color = {0.2f, 0.4f, 0.6f, 0};
  // Limits the fade to a's own target; the child keeps the alpha of 0 set just above.
  tweens().fadeTo(*a, 1, 1).includeChildren(false);
  h.seconds(0.5f);
  EXPECT_GT(own.color.a, 0.5f);
  // A fade changes alpha alone, so red is compared exactly even in the middle of the run.
  EXPECT_EQ(own.color.r, 0.2f);
  h.seconds(0.6f);
  EXPECT_EQ(own.color, Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(child.color.a, 0.0f);
}

TEST_F(TweenTest, TweensEndWithTheirObjectWithoutCallbacks) {
  int calls = 0;
  tweens().moveTo(*b, {5, 0, 0}, 1).onUpdate([&] { ++calls; }).onComplete([&] { ++calls; });
  // The callback target a outlives b, so silence after b is gone shows that the tween follows the
  // object it runs on, not its target.
  tweens().valueTo(*b, 0, 1, 1).onUpdate("changeValue").onUpdateTarget(*a);
  tweens().shakePosition(*b, {1, 1, 1}, 1);
  h.step(10);
  EXPECT_EQ(tweens().count(*b), 3u);
  h.engine().destroy(*b);
  h.step();  // the removal takes effect at the end of this frame
  // Counted after the frame that removes b, since tweens may still call back during it.
  const int callsBefore = calls;
  const std::size_t valuesBefore = receiver->values.size();
  h.seconds(1.5f);
  EXPECT_EQ(calls, callsBefore);
  EXPECT_EQ(receiver->values.size(), valuesBefore);
  EXPECT_EQ(tweens().count(), 0u);

  // A scene change ends the rest, and a tween bound to an owner ends with it.
  tweens().valueTo(*a, 0, 1, 1).onUpdate("changeValue");
  h.engine().loadScene("Other");
  h.seconds(1.5f);
  EXPECT_EQ(tweens().count(), 0u);
  GameObject& o = *h.engine().find("other");
  GameObject& guard = h.engine().createObject("guard");
  // Runs on o, which stays alive; only its owner goes away, and that must be enough to end it
  // without a completion.
  tweens().valueTo(o, 0, 1, 1).owner(guard).onComplete([&] { ++calls; });
  h.engine().destroy(guard);
  h.seconds(1.5f);
  EXPECT_EQ(calls, callsBefore);
}

TEST_F(TweenTest, InactiveObjectsTweensWaitForIt) {
  tweens().moveTo(*a, {10, 0, 0}, 1).ease(Ease::Linear);
  h.seconds(0.5f);
  a->setActive(false);
  const Vec3 held = a->transform().position();
  // Much longer than the 0.5 s left, so the move would have finished if it went on while a is
  // inactive.
  h.seconds(2);
  EXPECT_EQ(a->transform().position(), held);
  a->setActive(true);
  h.seconds(0.6f);
  EXPECT_EQ(a->transform().position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, NewerMoveReplacesARunningOne) {
  int firstDone = 0;
  tweens().moveTo(*a, {10, 0, 0}, 1).onComplete([&] { ++firstDone; });
  tweens().valueTo(*a, 0, 1, 1).onComplete("finished");
  h.seconds(0.3f);
  // Replaces the first move although this one is local and that one is not. As a has no parent,
  // local (0, 5, 0) is also its world position.
  tweens().moveTo(*a, {0, 5, 0}, 0.5f).local();
  h.seconds(1.2f);
  // A replaced tween ends without its completion, even after the time it would have finished.
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(receiver->completions, 1) << "value tweens are not replaced";
  EXPECT_EQ(a->transform().position(), Vec3(0, 5, 0));
}

TEST_F(TweenTest, StopAllEndsAnObjectsTweensAndTakesEffectsBack) {
  int calls = 0;
  const Vec3 start = a->transform().position();
  tweens().shakePosition(*a, {1, 1, 1}, 1);
  tweens().valueTo(*a, 0, 1, 1).onComplete([&] { ++calls; });
  qv::TweenId id = tweens().scaleTo(*a, {2, 2, 2}, 1).id();
  tweens().moveTo(*b, {1, 1, 1}, 1);
  h.step(10);
  EXPECT_EQ(tweens().count(*a), 3u);
  EXPECT_TRUE(tweens().isRunning(id));
  tweens().stopAll(*a);
  EXPECT_EQ(tweens().count(*a), 0u);
  EXPECT_FALSE(tweens().isRunning(id));
  // No frame has run since stopAll, so the shake's offset must be taken back inside that call.
  expectNear(a->transform().position(), start, 1e-6f);
  h.seconds(1.2f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(b->transform().position(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, CompletionCanChainTheNextTween) {
  // The end-of-run pattern: one count-up's completion starts the next.
  std::vector<float> second;
  tweens().valueTo(*a, 0, 5, 0.5f).onComplete([&] {
    // The finished tween is already out of the count when its completion runs, so a tween started
    // here is not mixed up with it.
    EXPECT_EQ(tweens().count(*a), 0u);
    tweens().valueTo(*a, 0, 9, 0.5f).onUpdate([&](float v) { second.push_back(v); });
  });
  h.seconds(0.6f);
  // The second tween starts at about 0.5 s, so the two waits of 0.6 s leave it some 0.7 s for its
  // 0.5 s run.
  h.seconds(0.6f);
  ASSERT_FALSE(second.empty());
  EXPECT_GT(second.front(), 0.0f);
  EXPECT_EQ(second.back(), 9.0f);
}

TEST_F(TweenTest, PingPongRunsBackAndForthUntilStopped) {
  std::vector<float> ends;
  float last = 0;
  qv::Tween& t = tweens().valueTo(*a, 2, 4, 0.5f).loop(qv::LoopType::PingPong).onUpdate([&](float v) { last = v; });
  // Completion runs at the end of each pass, after that pass's last update, so last holds the end
  // value. Three passes fit in 1.55 s: 2 to 4, 4 to 2, 2 to 4.
  t.onComplete([&] { ends.push_back(last); });
  qv::TweenId id = t.id();
  h.seconds(1.55f);
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[0], 4.0f);
  EXPECT_EQ(ends[1], 2.0f);
  EXPECT_EQ(ends[2], 4.0f);
  EXPECT_TRUE(tweens().isRunning(id));
  // A looping tween has to be stopped by its id, and stopping it does not count as another
  // completion.
  tweens().stop(id);
  h.seconds(1);
  EXPECT_EQ(ends.size(), 3u);
}

TEST_F(TweenTest, VectorAndColourValueTweensPassTheirValues) {
  Vec3 v{};
  Color c{};
  tweens().valueTo(*a, Vec3{0, 0, 0}, Vec3{1, 2, 3}, 0.4f).onUpdate([&](Vec3 x) { v = x; });
  tweens().valueTo(*a, Color{0, 0, 0, 0}, Color{1, 0.5f, 0.25f, 1}, 0.4f).onUpdate([&](Color x) { c = x; });
  // Half of the 0.4 s run, so z lies strictly between its ends; the final values are then compared
  // exactly.
  h.seconds(0.2f);
  EXPECT_GT(v.z, 0);
  EXPECT_LT(v.z, 3);
  h.seconds(0.3f);
  EXPECT_EQ(v, Vec3(1, 2, 3));
  EXPECT_EQ(c, Color(1, 0.5f, 0.25f, 1));
}

}  // namespace
