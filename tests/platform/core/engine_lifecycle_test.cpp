// The order of component callbacks through scene loads, frames, activation and removal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/engine_probe.h"
#include "support/harness.h"

namespace {

using qvtest::addProbe;
using qvtest::Journal;
using qvtest::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Remembers whether an object was still there when the frame was drawn.
struct DrawSpy : qv::EngineSystem {
  qv::Ref<qv::GameObject> watched;
  int drawnAlive = 0;
  // Runs after the late updates, so the count rises only if the watched object outlived the
  // callbacks of the frame. An empty reference, as before the object is made, adds nothing.
  void afterLateUpdate() override {
    if (watched) ++drawnAlive;
  }
};

class Lifecycle : public ::testing::Test {
 protected:
  qvtest::Harness h;
  Journal j;
  qv::Engine& e() { return h.engine(); }
};

// On one object each component gets awake and onEnable as a pair before the next component wakes.
// No start line appears during the load; start waits for the first frame.
TEST_F(Lifecycle, SceneObjectsWakeInCreationOrderThenListenersThenStartNextFrame) {
  h.addScene("S", [&](qv::Engine& e) {
    auto& a = e.createObject("A");
    addProbe(a, j, "a1");
    addProbe(a, j, "a2");
    Probe& b = addProbe(e.createObject("B"), j, "b");
    b.total = 7;  // set after addComponent: awake must already see it
    // Probe writes its journal line before it runs the hook, so "b saw 7" follows "b:awake". The
    // hook is also set after addProbe and still catches awake, because no callback runs until the
    // builder has finished.
    b.hook = [&](Probe& p, std::string_view w) {
      if (w == "awake") j.add("b saw " + std::to_string(static_cast<int>(p.total)));
    };
  });
  // The listener has to be in place before h.start, which loads the scene and calls it after the
  // last onEnable.
  e().sceneLoaded.add(&j, [&](const qv::SceneInfo& s, qv::LoadSceneMode) { j.add("loaded " + s.name); });
  h.start("S");
  // take also empties the journal, so the next expectation sees only what the frame adds.
  EXPECT_THAT(j.take(), ElementsAre("a1:awake", "a1:onEnable", "a2:awake", "a2:onEnable", "b:awake", "b saw 7",
                                    "b:onEnable", "loaded S"));
  h.step(1, qv::Time::kFixedDelta);  // exactly one physics step
  // Each phase visits all three probes before the next phase begins; within a phase they keep
  // their order of creation.
  EXPECT_THAT(j.take(), ElementsAre("a1:start", "a2:start", "b:start", "a1:fixedUpdate", "a2:fixedUpdate",
                                    "b:fixedUpdate", "a1:update", "a2:update", "b:update", "a1:lateUpdate",
                                    "a2:lateUpdate", "b:lateUpdate"));
}

TEST_F(Lifecycle, ComponentCreatedDuringFrameStartsBeforeThatFramesLateUpdate) {
  h.addScene("S", [&](qv::Engine& e) {
    Probe& maker = addProbe(e.createObject("Maker"), j, "maker");
    maker.hook = [&](Probe&, std::string_view w) {
      // The hook is called for every callback of the maker, so both tests are needed to create the
      // object just once, in the update of frame 1.
      if (w != "update" || qv::engine().frame() != 1) return;
      Probe& made = addProbe(qv::engine().createObject("Made"), j, "made");
      // A component created by a start of that same pass also starts before lateUpdate.
      made.hook = [&](Probe&, std::string_view w2) {
        if (w2 == "start") addProbe(qv::engine().createObject("Chained"), j, "chained");
      };
    };
  });
  h.start("S");
  h.step(1);
  // There is no update line: a component made during the update pass misses that pass, but is
  // started in time for lateUpdate of the same frame.
  EXPECT_THAT(j.of("made"), ElementsAre("awake", "onEnable", "start", "lateUpdate"));
  EXPECT_THAT(j.of("chained"), ElementsAre("awake", "onEnable", "start", "lateUpdate"));
  j.take();
  h.step(1);  // 2/60 s: the first physics step
  // The second frame is an ordinary one, with no second start.
  EXPECT_THAT(j.of("made"), ElementsAre("fixedUpdate", "update", "lateUpdate"));
}

struct SelfRemovalCase {
  const char* name;
  bool createdDuringFrame;
};
// GoogleTest finds PrintTo by argument lookup and uses it to print the parameter in messages;
// without it a struct is shown as raw bytes.
void PrintTo(const SelfRemovalCase& c, std::ostream* os) { *os << c.name; }

class SelfRemovalInStart : public Lifecycle, public ::testing::WithParamInterface<SelfRemovalCase> {};

// Removal asked for inside start is carried out before the object's next phase. That differs from
// removal asked for in update, where the object keeps running until the frame ends.
TEST_P(SelfRemovalInStart, IsNeverUpdatedNorDrawn) {
  DrawSpy& spy = e().set<DrawSpy>(std::make_unique<DrawSpy>());
  auto makeSelfRemover = [&](qv::Engine& e) {
    qv::GameObject& o = e.createObject("Self");
    Probe& p = addProbe(o, j, "self");
    p.hook = [](Probe& self, std::string_view w) {
      if (w == "start") qv::engine().destroy(self.gameObject());
    };
    // Assigned as soon as the object exists, so the spy would count the very frame in which the
    // object was made.
    spy.watched = qv::Ref<qv::GameObject>(o);
  };
  const bool duringFrame = GetParam().createdDuringFrame;
  h.addScene("S", [&](qv::Engine& e) {
    if (!duringFrame) {
      makeSelfRemover(e);
      return;
    }
    Probe& maker = addProbe(e.createObject("Maker"), j, "maker");
    maker.hook = [&](Probe&, std::string_view w) {
      // Here start runs between update and lateUpdate of frame 1, so the removal must be complete
      // before lateUpdate. For the scene object, start comes first in the frame and the removal
      // must precede fixedUpdate.
      if (w == "update" && qv::engine().frame() == 1) makeSelfRemover(qv::engine());
    };
  });
  h.start("S");
  // Frames of kFixedDelta bring physics steps, so a fixedUpdate that slipped through would show in
  // the journal.
  h.step(3, qv::Time::kFixedDelta);
  EXPECT_THAT(j.of("self"), ElementsAre("awake", "onEnable", "start", "onDisable", "onDestroy"));
  EXPECT_EQ(spy.drawnAlive, 0);
  EXPECT_FALSE(spy.watched);
}

INSTANTIATE_TEST_SUITE_P(All, SelfRemovalInStart,
                         ::testing::Values(SelfRemovalCase{"SceneObject", false},
                                           SelfRemovalCase{"CreatedDuringFrame", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What counts is whether the object is active together with its parents. The two cases are an
// object switched off itself and an active child under a parent that is switched off.
TEST_F(Lifecycle, AwakeWaitsForFirstActivation) {
  j.skipFixed = true;
  qv::GameObject* lone = nullptr;
  qv::GameObject* parent = nullptr;
  h.addScene("S", [&](qv::Engine& e) {
    lone = &e.createObject("Lone");
    // Switched off before its probe is added, and still within the builder, so the probe has had
    // no chance to wake.
    lone->setActive(false);
    addProbe(*lone, j, "lone");
    parent = &e.createObject("Parent");
    parent->setActive(false);
    auto& child = e.createObject("Child");
    child.transform().setParent(&parent->transform());
    addProbe(child, j, "child");
  });
  h.start("S");
  h.step(3);
  addProbe(*lone, j, "late");  // added at run time to an inactive object
  EXPECT_THAT(j.lines, IsEmpty());

  // The callbacks run inside setActive, before it returns, in the order in which the components
  // were added.
  lone->setActive(true);
  EXPECT_THAT(j.take(), ElementsAre("lone:awake", "lone:onEnable", "late:awake", "late:onEnable"));
  parent->setActive(true);
  EXPECT_THAT(j.take(), ElementsAre("child:awake", "child:onEnable"));
  h.step(1);
  EXPECT_THAT(j.of("lone"), ElementsAre("start", "update", "lateUpdate"));
  j.take();

  lone->setActive(false);
  lone->setActive(true);
  EXPECT_THAT(j.of("lone"), ElementsAre("onDisable", "onEnable"));  // awake and start run once only
  // No take comes before this frame, so the first two lines expected below are still those of the
  // switching off and on; the frame itself adds no start.
  h.step(1);
  EXPECT_THAT(j.of("lone"), ElementsAre("onDisable", "onEnable", "update", "lateUpdate"));
}

TEST_F(Lifecycle, BothPartnersOfARemovalLiveUntilTheFrameEnds) {
  j.skipFixed = true;
  qv::GameObject* a = nullptr;
  qv::GameObject* b = nullptr;
  // Stays false for the first frame, so the start lines are out of the way and the second frame
  // shows only updates and the removal.
  bool armed = false;
  h.addScene("S", [&](qv::Engine& e) {
    a = &e.createObject("A");
    b = &e.createObject("B");
    addProbe(*a, j, "a").hook = [&](Probe&, std::string_view w) {
      if (w == "update" && armed) {
        // Called in the middle of the update pass. Both objects stay in use for the rest of the
        // frame: b still gets its update, and both get lateUpdate.
        qv::engine().destroy(*a);
        qv::engine().destroy(*b);
      }
    };
    addProbe(*b, j, "b").hook = [&](Probe&, std::string_view w) {
      if (w == "lateUpdate" && armed && qv::Ref<qv::GameObject>(a)) j.add("b still sees a");
    };
  });
  qv::Ref<qv::GameObject> ra(a), rb(b);
  h.start("S");
  h.step(1);
  j.take();
  armed = true;
  h.step(1);
  // The removals follow in the order in which they were asked for, and a is finished with before b
  // is disabled.
  EXPECT_THAT(j.take(), ElementsAre("a:update", "b:update", "a:lateUpdate", "b:lateUpdate", "b still sees a",
                                    "a:onDisable", "a:onDestroy", "b:onDisable", "b:onDestroy"));
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_EQ(e().liveObjectCount(), 0u);
}

TEST_F(Lifecycle, RemovalRunsDisableThenDestroyChildrenFirst) {
  qv::GameObject* p = nullptr;
  h.addScene("S", [&](qv::Engine& e) {
    p = &e.createObject("P");
    addProbe(*p, j, "p");
    addProbe(*p, j, "p2");
    auto& c = e.createObject("C");
    c.transform().setParent(&p->transform());
    addProbe(c, j, "c");
    auto& g = e.createObject("G");
    g.transform().setParent(&c.transform());
    addProbe(g, j, "g");
  });
  h.start("S");
  h.step(1);
  j.take();
  // Asked for between frames, this only marks the object. The journal stays empty until the next
  // step, which first runs a whole frame of updates for all the probes.
  e().destroy(*p);
  EXPECT_THAT(j.lines, IsEmpty());
  h.step(1);
  // Four probes with two removal lines each make the last eight lines. Cutting from the end leaves
  // out the updates before them, whose number depends on whether the frame had a physics step.
  std::vector<std::string> removal(j.lines.end() - 8, j.lines.end());
  // The deepest object goes first: G, then C, then P. Within P both components are disabled before
  // either is destroyed, so each can still reach the other in onDisable.
  EXPECT_THAT(removal, ElementsAre("g:onDisable", "g:onDestroy", "c:onDisable", "c:onDestroy", "p:onDisable",
                                   "p2:onDisable", "p:onDestroy", "p2:onDestroy"));
  EXPECT_EQ(e().find("C"), nullptr);
  EXPECT_EQ(e().liveObjectCount(), 0u);
}

TEST_F(Lifecycle, RemovingOneComponentLeavesTheObject) {
  j.skipFixed = true;
  qv::GameObject* o = nullptr;
  Probe* first = nullptr;
  Probe* second = nullptr;
  h.addScene("S", [&](qv::Engine& e) {
    o = &e.createObject("O");
    first = &addProbe(*o, j, "first");
    second = &addProbe(*o, j, "second");
  });
  h.start("S");
  h.step(1);
  qv::Ref<Probe> r1(first), r2(second);
  // onDisable is written at once, and the take that follows drops it. The removal must not report
  // it a second time.
  second->setEnabled(false);  // a disabled component is told only of its removal
  j.take();
  e().destroy(*first);
  e().destroy(*second);
  h.step(1);
  EXPECT_THAT(j.take(), ElementsAre("first:update", "first:lateUpdate", "first:onDisable", "first:onDestroy",
                                    "second:onDestroy"));
  EXPECT_FALSE(r1);
  EXPECT_FALSE(r2);
  EXPECT_EQ(o->getComponent<Probe>(), nullptr);
  EXPECT_TRUE(o->components().empty());
  EXPECT_EQ(e().find("O"), o);
}

// With a delay of 1, game time stands at 0.5 before the pause, gains nothing from 5 seconds at
// scale zero, reaches 0.9 with the object still there, and passes the due time at 1.05.
TEST_F(Lifecycle, DelayedRemovalCountsScaledTimeAndStandsStillAtTimeScaleZero) {
  qv::GameObject* o = nullptr;
  h.addScene("S", [&](qv::Engine& e) { o = &e.createObject("O"); });
  h.start("S");
  qv::Ref<qv::GameObject> r(o);
  e().destroy(*o, 1.0f);
  h.seconds(0.5f);
  e().setTimeScale(0);
  h.seconds(5);
  EXPECT_TRUE(r);
  e().setTimeScale(1);
  h.seconds(0.4f);
  EXPECT_TRUE(r);
  h.seconds(0.15f);
  EXPECT_FALSE(r);
}

TEST_F(Lifecycle, RemovalAskedTwiceHappensOnceAtTheEarlierTime) {
  qv::GameObject* o = nullptr;
  h.addScene("S", [&](qv::Engine& e) { addProbe(*(o = &e.createObject("O")), j, "o"); });
  h.start("S");
  qv::Ref<qv::GameObject> r(o);
  // The second call brings the due time forward from 5 to 0.1 seconds, and the third repeats it.
  // The object is gone at 0.2.
  e().destroy(*o, 5.0f);
  e().destroy(*o, 0.1f);
  e().destroy(*o, 0.1f);
  h.seconds(0.2f);
  EXPECT_FALSE(r);
  // Runs on past the 5 seconds of the first request, which must find nothing left to remove.
  h.seconds(6);
  EXPECT_EQ(j.count("o:onDestroy"), 1);
}

}  // namespace
