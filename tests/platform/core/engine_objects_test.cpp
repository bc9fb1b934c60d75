// References to removed things, and copies of templates made by instantiate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/engine_probe.h"
#include "support/harness.h"

namespace {

using qvtest::addProbe;
using qvtest::Journal;
using qvtest::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Strictly closer than eps, which leaves room for the rounding of rotations and scales.
bool near(qv::Vec3 a, qv::Vec3 b, float eps = 1e-4f) { return qv::distance(a, b) < eps; }
// Compares what the rotations do to the x and z axes, not their components, since q and -q are the
// same rotation. Two axes are enough: the third follows from them.
bool sameRotation(qv::Quat a, qv::Quat b) {
  return near(a * qv::Vec3{1, 0, 0}, b * qv::Vec3{1, 0, 0}) && near(a * qv::Vec3{0, 0, 1}, b * qv::Vec3{0, 0, 1});
}

TEST(References, ReadEmptyAfterRemovalAndSlotReuseDoesNotReviveThem) {
  qvtest::Harness h;
  Journal j;
  qv::GameObject* o = nullptr;
  h.addScene("S", [&](qv::Engine& e) { addProbe(*(o = &e.createObject("O")), j, "o"); });
  h.start("S");
  h.step(1);
  qv::Ref<qv::GameObject> ro(o);
  qv::Ref<Probe> rp(o->getComponent<Probe>());
  qv::Ref<qv::Transform> rt(o->transform());
  qv::Ref<qv::Component> rc(rp);  // the same component seen through its base
  // Copied out now, because o must not be read once the object has been removed.
  const auto oldSlot = o->handleId().slot;

  h.engine().destroy(*o);
  EXPECT_TRUE(ro && rp && rt && rc);  // until the frame ends
  h.step(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rt);
  EXPECT_FALSE(rc);
  EXPECT_EQ(rp.get(), nullptr);
  rp.call(&Probe::Ping);  // a checked no-op

  // New objects take the freed slots; the old handles must not see them.
  bool reused = false;
  // Up to 16 objects are made until one lands in the old slot, so no particular order of reuse is
  // assumed. Without a reuse the checks below would prove nothing, which is why it is itself
  // expected.
  for (int i = 0; i < 16 && !reused; ++i) {
    qv::GameObject& n = h.engine().createObject("N");
    // Built without arguments, this probe has no journal and writes nothing.
    n.addComponent<Probe>();
    reused = n.handleId().slot == oldSlot;
  }
  EXPECT_TRUE(reused);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rt);
}

// -> through an empty reference is the caller's fault: debug builds stop there; other
// builds skip the call, and only the callback that made it ends.
TEST(References, ArrowThroughAnEmptyOneNeverReachesTheRemovedThing) {
  qvtest::Harness h;
  Journal j;
  j.skipFixed = true;
  // Kept only to make the reference and to ask for the removal; after the step below it must not
  // be followed.
  Probe* caller = nullptr;
  h.addScene("S", [&](qv::Engine& e) {
    caller = &addProbe(e.createObject("Caller"), j, "caller");
    addProbe(e.createObject("Other"), j, "other");
  });
  h.start("S");
  qv::Ref<Probe> gone(caller);
  h.engine().destroy(caller->gameObject());
  h.step(1);
  ASSERT_FALSE(gone);
#ifndef NDEBUG
  // In this style the death test runs the test program anew in a child process and does not carry
  // on from a plain fork, which is unreliable once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The text is a pattern that must be found in what the dying process writes to its error stream.
  EXPECT_DEATH(gone->Ping(), "empty qv::Ref");
#else
  qvtest::LogCapture log;
  auto& probe = addProbe(h.engine().createObject("Probe"), j, "probe");
  // The object is live, so awake and onEnable ran inside addProbe, before the hook was set. The
  // take below drops their lines.
  probe.hook = [&](Probe&, std::string_view what) {
    if (what != "update") return;
    // The callback ends here, so the line after it never reaches the journal; the exact list
    // expected below would show it.
    gone->Ping();
    j.add("probe:after the call");
  };
  j.take();
  // Two frames show that the failure in the first costs the probe neither its lateUpdate nor its
  // next update, and that the other probe misses nothing.
  h.step(2);
  EXPECT_THAT(j.of("probe"), ElementsAre("start", "update", "lateUpdate", "update", "lateUpdate"));
  EXPECT_EQ(j.count("other:update"), 2);
  EXPECT_THAT(j.of("caller"), IsEmpty());
  EXPECT_TRUE(log.contains("empty qv::Ref")) << ::testing::PrintToString(log.lines());
#endif
}

// find answers from an index of names, which renames, activity and removal
// must keep in creation order.
TEST(FindByName, FirstActiveInCreationOrderThroughRenamesAndRemovals) {
  qvtest::Harness h;
  qv::GameObject *a = nullptr, *b = nullptr, *c = nullptr;
  h.addScene("S", [&](qv::Engine& e) {
    a = &e.createObject("A");
    b = &e.createObject("X");
    c = &e.createObject("C");
    e.createTemplate("T");
  });
  h.start("S");
  h.step(1);
  qv::Engine& e = h.engine();
  EXPECT_EQ(e.find("T"), nullptr);  // a template is no live object

  c->setName("X");  // later than b: b stays first
  EXPECT_EQ(e.find("X"), b);
  EXPECT_EQ(e.find("C"), nullptr);
  a->setName("X");  // earlier than b: a comes first
  EXPECT_EQ(e.find("X"), a);
  EXPECT_EQ(e.find("A"), nullptr);
  // A keeps its name while it is inactive and is only passed over.
  a->setActive(false);
  EXPECT_EQ(e.find("X"), b);

  e.destroy(*b);
  EXPECT_EQ(e.find("X"), b);  // until the frame ends
  h.step(1);
  // B is gone and A is inactive, which leaves C, the last in creation order.
  EXPECT_EQ(e.find("X"), c);
  // Back at its old place, ahead of C: order follows creation, not the moment of activation.
  a->setActive(true);
  EXPECT_EQ(e.find("X"), a);

  // Names given up and taken again, as the road's blocks are renamed.
  for (int i = 0; i < 50; ++i) c->setName("road" + std::to_string(i));
  EXPECT_EQ(e.find("road49"), c);
  EXPECT_EQ(e.find("road48"), nullptr);
  a->setName("road48");
  EXPECT_EQ(e.find("road48"), a);
  // None is left under this name: B was removed, and A and C have moved on to others.
  EXPECT_EQ(e.find("X"), nullptr);
  // For one frame two objects share the name. A is the older, so only its removal lets the lookup
  // reach the new one.
  qv::GameObject& d = e.createObject("road48");
  e.destroy(*a);
  h.step(1);
  EXPECT_EQ(e.find("road48"), &d);
}

// Refers to parts of its own template (re-pointed in each copy) and to a scene object (kept).
struct Linker : qv::Behaviour<Linker> {
  qv::Ref<qv::GameObject> inner;
  qv::Ref<Probe> innerProbe;
  qv::Ref<qv::Transform> innerTransform;
  qv::Ref<qv::GameObject> outside;
  // Each reference goes through the map, the outside one too. The map changes only those that lead
  // into the copied tree, so they need not be told apart here.
  void remapRefs(const qv::CloneMap& m) override {
    m(inner);
    m(innerProbe);
    m(innerTransform);
    m(outside);
  }
};

class Instantiate : public ::testing::Test {
 protected:
  // Builds a template tree in which Car holds a probe and a Linker, with Wheel and an inactive
  // Ghost as its children. World is an ordinary scene object outside that tree.
  void SetUp() override {
    j.skipFixed = true;
    h.addScene("S", [&](qv::Engine& e) {
      world = &e.createObject("World");
      tmpl = &e.createTemplate("Car");
      tmpl->setTag("traffic");
      tmpl->setLayer(3);
      tmpl->transform().setPosition({1, 2, 3});
      tmpl->transform().setEulerAngles({0, 90, 0});
      tmpl->transform().setLocalScale({2, 2, 2});
      // A copy takes over the journal pointer and the id along with total, so its lines appear as
      // "root" too, and two copies cannot be told apart in the journal.
      addProbe(*tmpl, j, "root").total = 4;
      auto& wheel = e.createTemplate("Wheel");
      wheel.transform().setParent(&tmpl->transform(), false);
      wheel.transform().setLocalPosition({0, 0, 1});
      Probe& wheelProbe = addProbe(wheel, j, "wheel");
      auto& ghost = e.createTemplate("Ghost");
      ghost.transform().setParent(&tmpl->transform(), false);
      ghost.setActive(false);
      addProbe(ghost, j, "ghost");
      Linker& l = tmpl->addComponent<Linker>();
      // These three lead into the template's own tree, one for each kind of reference: object,
      // component and transform.
      l.inner = qv::Ref<qv::GameObject>(wheel);
      l.innerProbe = qv::Ref<Probe>(wheelProbe);
      l.innerTransform = qv::Ref<qv::Transform>(wheel.transform());
      l.outside = qv::Ref<qv::GameObject>(world);
    });
    h.start("S");
    // One frame passes before each test, which also gives the template the chance to receive
    // callbacks it should not get.
    h.step(1);
  }
  qvtest::Harness h;
  Journal j;
  qv::GameObject* tmpl = nullptr;
  qv::GameObject* world = nullptr;
};

TEST_F(Instantiate, CopiesComponentsAndChildrenAndRunsCallbacksBeforeReturning) {
  EXPECT_THAT(j.lines, IsEmpty());  // a template never receives callbacks
  qv::GameObject& car = h.engine().instantiate(*tmpl);
  // All of this happens inside instantiate, parent before child. Ghost is missing because its copy
  // is inactive like the original.
  EXPECT_THAT(j.take(), ElementsAre("root:awake", "root:onEnable", "wheel:awake", "wheel:onEnable"));
  EXPECT_EQ(car.name(), "Car");
  EXPECT_EQ(car.tag(), "traffic");
  EXPECT_EQ(car.layer(), 3);
  EXPECT_FALSE(car.isTemplate());
  EXPECT_TRUE(car.isLive());
  ASSERT_EQ(car.transform().childCount(), 2u);
  EXPECT_EQ(car.getComponent<Probe>()->total, 4);
  EXPECT_TRUE(near(car.transform().position(), {1, 2, 3}));
  EXPECT_TRUE(sameRotation(car.transform().rotation(), qv::Quat::euler(0, 90, 0)));
  EXPECT_TRUE(near(car.transform().localScale(), {2, 2, 2}));
  qv::Transform* wheel = car.transform().find("Wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_NE(wheel, tmpl->transform().find("Wheel"));
  // Turned by 90 degrees about y, the scaled offset (0,0,2) becomes (2,0,0); added to the car's
  // (1,2,3) it gives (3,2,3).
  EXPECT_TRUE(near(wheel->position(), {3, 2, 3}));  // (0,0,1) scaled by 2, turned towards +x
  EXPECT_FALSE(car.transform().find("Ghost")->gameObject().activeSelf());

  h.step(1);
  // As with other objects made between frames, start comes with the next frame. The wake-up lines
  // were already taken above.
  EXPECT_THAT(j.of("root"), ElementsAre("start", "update", "lateUpdate"));
  EXPECT_THAT(j.of("ghost"), IsEmpty());
  car.transform().find("Ghost")->gameObject().setActive(true);
  EXPECT_THAT(j.of("ghost"), ElementsAre("awake", "onEnable"));
}

TEST_F(Instantiate, RemapRefsPointsCopiesAtTheirOwnParts) {
  qv::GameObject& car = h.engine().instantiate(*tmpl);
  qv::GameObject& copyWheel = car.transform().find("Wheel")->gameObject();
  qv::GameObject& tmplWheel = tmpl->transform().find("Wheel")->gameObject();
  Linker* l = car.getComponent<Linker>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->inner.get(), &copyWheel);
  EXPECT_EQ(l->innerProbe.get(), copyWheel.getComponent<Probe>());
  EXPECT_EQ(l->innerTransform.get(), &copyWheel.transform());
  EXPECT_EQ(l->outside.get(), world);
  // The original must come through unchanged: remapping works on the copy's references, and the
  // template has to serve for further copies.
  Linker* original = tmpl->getComponent<Linker>();
  EXPECT_EQ(original->inner.get(), &tmplWheel);
  EXPECT_EQ(original->innerProbe.get(), tmplWheel.getComponent<Probe>());
}

TEST_F(Instantiate, PlacementOverloads) {
  const qv::Quat turned = qv::Quat::euler(0, 0, 30);
  // The given pose replaces the template's own position and its 90 degree turn; it is not added to
  // them.
  qv::GameObject& placed = h.engine().instantiate(*tmpl, {5, 0, 7}, turned);
  EXPECT_TRUE(near(placed.transform().position(), {5, 0, 7}));
  EXPECT_TRUE(sameRotation(placed.transform().rotation(), turned));

  // Moves the parent away from the origin, so local and world positions differ and mixing them up
  // would show: (0,10,0) plus (1,2,3) is (1,12,3).
  world->transform().setPosition({0, 10, 0});
  qv::GameObject& child = h.engine().instantiate(*tmpl, &world->transform());
  EXPECT_EQ(child.transform().parent(), &world->transform());
  EXPECT_TRUE(near(child.transform().localPosition(), {1, 2, 3}));  // local values kept under the parent
  EXPECT_TRUE(near(child.transform().position(), {1, 12, 3}));

  // A live, parented original is copied at its world pose.
  qv::GameObject& again = h.engine().instantiate(child);
  EXPECT_EQ(again.transform().parent(), nullptr);
  EXPECT_TRUE(near(again.transform().position(), {1, 12, 3}));
}

TEST_F(Instantiate, CopiesAreRemovedIndividuallyAndTheTemplateStays) {
  qv::GameObject& a = h.engine().instantiate(*tmpl);
  qv::GameObject& b = h.engine().instantiate(*tmpl);
  qv::Ref<qv::GameObject> ra(a), rb(b);
  h.engine().destroy(a);
  h.step(1);
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb);
  EXPECT_TRUE(tmpl->isTemplate());
  // The template can still be copied after one of its copies was removed, and both children are
  // still part of it.
  EXPECT_EQ(h.engine().instantiate(*tmpl).transform().childCount(), 2u);
}

}  // namespace
