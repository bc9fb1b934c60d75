// The pair search keeps what moved, what has a body and what is fixed apart
// between steps; whatever the game does to the colliders in between, the
// touching pairs must be those that working out every pair gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "physics_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;

// The parameter seeds the generator, so a failing seed replays the same layout and the same
// sequence of changes.
class PhysicsChurn : public PhysicsTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  float u(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  // An index from 0 to n - 1. n must not be 0, since n - 1 would wrap around to the largest
  // size_t.
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }

  // A crowded stretch: fixed boxes and triggers, bodies among them, a few long
  // gates, some boxes under others.
  qv::GameObject& make() {
    // made only grows, so names are never reused even after removals. The pair sets are keyed by
    // name and rely on that.
    const int i = made++;
    const bool body = i % 5 == 0;
    // Picks 3, 20, 37 and so on. These boxes are 120 long, so they span many neighbours in z;
    // number 20 also gets a body.
    const bool gate = i % 17 == 3;
    // Braced initialisers are evaluated left to right, which keeps the random draws in a fixed
    // order for a seed.
    qv::GameObject& o = box("B" + std::to_string(i), {.position = {u(-3, 3), u(-0.5f, 0.5f), u(0, 60)},
                                                      .size = gate ? Vec3{4, 1, 120} : Vec3{u(0.3f, 3), 1, u(0.3f, 3)},
                                                      .euler = {0, u(0, 360), 0},
                                                      .trigger = i % 3 == 0,
                                                      .body = body});
    if (body) this->body(o).setVelocity({u(-5, 5), 0, u(-40, 40)});
    objects.push_back(&o);
    return o;
  }

  // Applies one random change to one random object; needs objects to be non-empty, which the
  // removal case takes care to preserve.
  void churn() {
    qv::GameObject& o = *objects[pick(objects.size())];
    qv::Transform& t = o.transform();
    // Draws 0 to 10. There is no case 9, so that value reaches default and adds an object.
    switch (pick(11)) {
      case 0:
        t.setPosition(t.position() + Vec3{u(-0.5f, 0.5f), 0, u(-1, 1)});
        break;
      case 10:
        t.setPosition(t.position() + Vec3{u(-1, 1), 0, 0});
        break;  // sideways: same z bounds
      case 1:
        t.setPosition({u(-3, 3), 0, u(0, 60)});
        break;  // far, past many neighbours
      case 2:
        t.setEulerAngles({0, u(0, 360), 0});
        break;
      case 3:
        collider(o).setSize({u(0.3f, 3), 1, u(0.3f, 3)});
        break;
      case 4:
        collider(o).setEnabled(!collider(o).enabled());
        break;
      case 5:
        // Toggles an existing body, and otherwise adds one, so a fixed box can become a moving one
        // partway through.
        if (qv::Rigidbody* b = o.getComponent<qv::Rigidbody>())
          b->setEnabled(!b->enabled());
        else
          o.addComponent<qv::Rigidbody>().setVelocity({0, 0, u(-40, 40)});
        break;
      case 6: {
        qv::GameObject& p = *objects[pick(objects.size())];
        // Drawing itself as parent, or about three draws in ten otherwise, detaches the object
        // instead.
        t.setParent(&p == &o || u(0, 1) < 0.3f ? nullptr : &p.transform());
        break;
      }
      case 7:
        o.setActive(!o.activeSelf());
        break;
      case 8: {
        // Removed at the frame's end, children with it.
        std::vector<qv::GameObject*> gone;
        // The subtree is collected before the destroy, because every object in it goes too and its
        // pointer must leave objects before the next pick.
        o.walk([&](qv::GameObject& g) { gone.push_back(&g); });
        engine().destroy(o);
        std::erase_if(objects, [&](qv::GameObject* g) { return std::find(gone.begin(), gone.end(), g) != gone.end(); });
        // Keeps the list non-empty for the next pick.
        if (objects.empty()) make();
        break;
      }
      default:
        make();
        break;
    }
  }

  // Every pair with a body on one side at least (not the same one), by the exact test.
  std::set<std::pair<std::string, std::string>> expectedPairs() {
    std::vector<qv::BoxCollider*> live;
    for (qv::GameObject* o : objects)
      if (auto* c = o->getComponent<qv::BoxCollider>(); c && c->isActiveAndEnabled()) live.push_back(c);
    std::set<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < live.size(); ++i)
      for (std::size_t j = i + 1; j < live.size(); ++j) {
        qv::BoxCollider* a = live[i];
        qv::BoxCollider* b = live[j];
        qv::Rigidbody* ra = a->attachedRigidbody();
        qv::Rigidbody* rb = b->attachedRigidbody();
        // Drops pairs without any body and pairs sharing one, such as two boxes under the same
        // parent body.
        if ((!ra && !rb) || ra == rb) continue;
        // The box that starts lower in z goes first, whatever its place in the list; a tie keeps
        // the list order.
        if (b->bounds().min().z < a->bounds().min().z) std::swap(a, b);
        if (!qv::boxesOverlap(a->worldBox(), b->worldBox())) continue;
        // minmax sorts the two names, so A with B and B with A give the same key, here and in
        // foundPairs().
        out.insert(std::minmax(a->gameObject().name(), b->gameObject().name()));
      }
    return out;
  }

  // Asks about every pair, disabled and inactive colliders included, so a pair the world failed to
  // forget shows up as an extra one.
  std::set<std::pair<std::string, std::string>> foundPairs() {
    std::set<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < objects.size(); ++i)
      for (std::size_t j = i + 1; j < objects.size(); ++j) {
        auto* a = objects[i]->getComponent<qv::BoxCollider>();
        auto* b = objects[j]->getComponent<qv::BoxCollider>();
        if (world->touching(*a, *b)) out.insert(std::minmax(objects[i]->name(), objects[j]->name()));
      }
    return out;
  }

  std::mt19937 rng{GetParam()};
  // Plain pointers that own nothing; each destroyed object has to be taken out.
  std::vector<qv::GameObject*> objects;
  int made = 0;
};

TEST_P(PhysicsChurn, TouchingPairsAreEveryPairWorkedOut) {
  for (int i = 0; i < 80; ++i) make();
  // Children come from the whole list but parents from the first 40, so bodies end up above other
  // boxes and chains can form.
  for (int k = 0; k < 20; ++k) objects[pick(objects.size())]->transform().setParent(&objects[pick(40)]->transform());
  for (int s = 0; s < 150; ++s) {
    // Four changes pile up before each step, so the search has to cope with combinations of them.
    for (int k = 0; k < 4; ++k) churn();
    step();
    take();
    // Worked out after the step, when bodies have moved and the removals of this frame have taken
    // effect.
    const auto expected = expectedPairs();
    ASSERT_EQ(foundPairs(), expected) << "step " << s;
    // The count also catches what the name sets cannot show, such as a touching pair whose
    // collider is no longer in objects.
    ASSERT_EQ(world->touchingCount(), expected.size()) << "step " << s;
  }
}

// Range excludes its end, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, PhysicsChurn, ::testing::Range(1u, 9u));

}  // namespace
}  // namespace qvtest
