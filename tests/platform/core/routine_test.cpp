// Routines: what they wait for, and when they end with their object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/engine_probe.h"
#include "support/harness.h"

namespace {

using qvtest::addProbe;
using qvtest::Journal;
using qvtest::LogCapture;
using qvtest::Probe;
using ::testing::ElementsAre;

// Coroutines take their state as parameters: those live in the coroutine frame.
qv::Routine ticker(int* n) {
  for (;;) {
    ++*n;
    co_await qv::nextFrame();
  }
}

qv::Routine sleeper(float seconds, std::vector<std::string>* log) {
  log->push_back("begin");
  co_await qv::waitSeconds(seconds);
  log->push_back("woke");
}

qv::Routine waiter(const bool* flag, std::vector<std::string>* log) {
  co_await qv::waitUntil([flag] { return *flag; });
  log->push_back("flag seen");
}

qv::Routine deactivatesItself(qv::GameObject* o, std::vector<std::string>* log) {
  log->push_back("before");
  o->setActive(false);
  log->push_back("after, same step");
  co_await qv::nextFrame();
  log->push_back("resumed");  // must never happen
}

qv::Routine thrower() {
  co_await qv::nextFrame();
  throw std::runtime_error("routine broke");
}

qv::Routine badPredicate(std::vector<std::string>* log) {
  co_await qv::nextFrame();
  // False when first asked, so the frame loop asks the next time.
  co_await qv::waitUntil([calls = 0]() mutable -> bool {
    if (calls++ == 0) return false;
    throw std::runtime_error("predicate broke");
  });
  log->push_back("past the predicate");
}

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    h.addScene("S", [&](qv::Engine& e) {
      o = &e.createObject("O");
      p = &addProbe(*o, j, "p");
      keeper = &e.createObject("Keeper");
      kp = &addProbe(*keeper, j, "k");
      e.dontDestroyOnLoad(*keeper);
    });
    h.addScene("Next", [](qv::Engine& e) { e.createObject("N"); });
    h.start("S");
    h.step(1);
  }
  qvtest::Harness h;
  Journal j;
  std::vector<std::string> log;
  qv::GameObject* o = nullptr;
  Probe* p = nullptr;
  qv::GameObject* keeper = nullptr;
  Probe* kp = nullptr;
};

TEST_F(Routines, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
  int n = 0;
  qv::RoutineHandle r = p->startRoutine(ticker(&n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(r.running());
  h.step(3);
  EXPECT_EQ(n, 4);
  r.stop();
  EXPECT_FALSE(r.running());
  h.step(3);
  EXPECT_EQ(n, 4);
}

TEST_F(Routines, NextFrameStartedDuringAFrameWaitsForTheNextOne) {
  int n = 0;
  p->hook = [&](Probe& self, std::string_view w) {
    if (w == "update" && n == 0) self.startRoutine(ticker(&n));
  };
  h.step(1);
  EXPECT_EQ(n, 1);  // the routine pass of the same frame does not resume it again
  h.step(1);
  EXPECT_EQ(n, 2);
}

TEST_F(Routines, WaitSecondsCountsScaledTime) {
  p->startRoutine(sleeper(1.0f, &log));
  h.seconds(0.5f);
  h.engine().setTimeScale(0);
  h.seconds(3);
  EXPECT_THAT(log, ElementsAre("begin"));
  h.engine().setTimeScale(1);
  h.seconds(0.45f);
  EXPECT_THAT(log, ElementsAre("begin"));
  h.seconds(0.1f);
  EXPECT_THAT(log, ElementsAre("begin", "woke"));
}

TEST_F(Routines, WaitUntilChecksOncePerFrame) {
  bool flag = false;
  qv::RoutineHandle r = p->startRoutine(waiter(&flag, &log));
  h.step(5);
  EXPECT_TRUE(log.empty());
  flag = true;
  h.step(1);
  EXPECT_THAT(log, ElementsAre("flag seen"));
  EXPECT_FALSE(r.running());

  qv::RoutineHandle done = p->startRoutine(waiter(&flag, &log));  // already true: no wait at all
  EXPECT_THAT(log, ElementsAre("flag seen", "flag seen"));
  EXPECT_FALSE(done.running());
}

struct EndCase {
  const char* name;
  std::function<void(qv::Engine&, qv::GameObject&)> act;
  bool reactivate;
  int steps;  // a removal or a load takes effect at the end of the frame
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RoutineEnds : public Routines, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEnds, WithItsObject) {
  int n = 0;
  qv::RoutineHandle r = p->startRoutine(ticker(&n));
  GetParam().act(h.engine(), *o);
  h.step(2);
  if (GetParam().reactivate) o->setActive(true);
  h.step(2);
  EXPECT_EQ(n, GetParam().steps);
  EXPECT_FALSE(r.running());
}

INSTANTIATE_TEST_SUITE_P(
    All, RoutineEnds,
    ::testing::Values(EndCase{"Deactivated", [](qv::Engine&, qv::GameObject& o) { o.setActive(false); }, true, 1},
                      EndCase{"ParentDeactivated",
                              [](qv::Engine& e, qv::GameObject& o) {
                                auto& parent = e.createObject("Parent");
                                o.transform().setParent(&parent.transform());
                                parent.setActive(false);
                              },
                              false, 1},
                      EndCase{"Removed", [](qv::Engine& e, qv::GameObject& o) { e.destroy(o); }, false, 2},
                      EndCase{"SceneLoaded", [](qv::Engine& e, qv::GameObject&) { e.loadScene("Next"); }, false,
                              2}),
    [](const auto& info) { return std::string(info.param.name); });

// A routine's first resumption changes the routines of the pass it runs in.
qv::Routine actsThenTicks(const std::function<void()>* act, int* n) {
  co_await qv::nextFrame();
  (*act)();
  for (;;) {
    ++*n;
    co_await qv::nextFrame();
  }
}

struct PassChangeCase {
  const char* name;
  // The acting routine is `a`; `b` was started after it, so its turn comes later.
  std::function<void(qv::Engine&, Probe&, qv::RoutineHandle& a, qv::RoutineHandle& b, int* c)> act;
  int a, b, c;  // ticks after three frames (b ticks once as it starts)
};
void PrintTo(const PassChangeCase& c, std::ostream* os) { *os << c.name; }

class RoutinePassChanges : public Routines, public ::testing::WithParamInterface<PassChangeCase> {};

TEST_P(RoutinePassChanges, TakeEffectWithoutLosingOrRepeatingARoutine) {
  const PassChangeCase& c = GetParam();
  int a = 0, b = 0, n = 0;
  qv::RoutineHandle ha, hb;
  const std::function<void()> act = [&] { c.act(h.engine(), *p, ha, hb, &n); };
  ha = p->startRoutine(actsThenTicks(&act, &a));
  hb = p->startRoutine(ticker(&b));
  h.step(3);
  EXPECT_EQ(a, c.a);
  EXPECT_EQ(b, c.b);
  EXPECT_EQ(n, c.c);
}

INSTANTIATE_TEST_SUITE_P(
    All, RoutinePassChanges,
    ::testing::Values(
        // It runs on to its next wait, and never again.
        PassChangeCase{"StopsItself", [](auto&, auto&, auto& a, auto&, int*) { a.stop(); }, 1, 4, 0},
        PassChangeCase{"StopsALaterOne", [](auto&, auto&, auto&, auto& b, int*) { b.stop(); }, 3, 1, 0},
        // Each new one runs to its first wait at once and is not resumed again in
        // this pass; enough of them to move the list while the pass walks it.
        PassChangeCase{"StartsOthers",
                       [](auto&, Probe& q, auto&, auto&, int* c) {
                         for (int i = 0; i < 32; ++i) q.startRoutine(ticker(c));
                       },
                       3, 4, 96},
        // The removal comes at the end of the frame: this pass still runs both.
        PassChangeCase{"RemovesItsObject",
                       [](qv::Engine& e, Probe& q, auto&, auto&, int*) { e.destroy(q.gameObject()); }, 1, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, SurviveASceneLoadOnlyOnObjectsMarkedToSurvive) {
  int lost = 0, kept = 0;
  p->startRoutine(ticker(&lost));
  kp->startRoutine(ticker(&kept));
  h.engine().loadScene("Next");
  h.step(3);
  EXPECT_EQ(h.engine().activeScene().name, "Next");
  EXPECT_EQ(lost, 2);
  EXPECT_EQ(kept, 4);
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectEnds) {
  qv::RoutineHandle r = p->startRoutine(deactivatesItself(o, &log));
  h.step(2);
  o->setActive(true);
  h.step(2);
  EXPECT_THAT(log, ElementsAre("before", "after, same step"));
  EXPECT_FALSE(r.running());
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
  LogCapture capture;
  o->setActive(false);
  int n = 0;
  qv::RoutineHandle r = p->startRoutine(ticker(&n));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(r.running());
  EXPECT_TRUE(capture.contains("inactive"));
}

TEST_F(Routines, FailuresAreLoggedAndEndOnlyThatRoutine) {
  LogCapture capture;
  int n = 0;
  p->startRoutine(thrower());
  qv::RoutineHandle bad = p->startRoutine(badPredicate(&log));
  p->startRoutine(ticker(&n));
  h.step(3);
  EXPECT_TRUE(capture.contains("routine broke"));
  EXPECT_TRUE(capture.contains("predicate broke"));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(bad.running());
  EXPECT_EQ(n, 4);
}

}  // namespace
