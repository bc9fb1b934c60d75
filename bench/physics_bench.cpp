// Physics on a busy road: one step over 300 to 30,000 boxes (20 moving bodies
// among triggers and colliders spread along the road), the same scene's
// collision step in Bullet beside it, ray casts through the scene, and the cost
// of making and removing a box with a collider.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

#if QV_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

// Counts what reaches the moving bodies, as the player's car would react.
class ContactCounter : public qv::Behaviour<ContactCounter> {
 public:
  void onTriggerEnter(qv::Collider&) override { ++contacts; }
  void onCollisionEnter(qv::Collision&) override { ++contacts; }
  long contacts = 0;
};

struct Road {
  static constexpr int kMoving = 20;
  std::unique_ptr<qv::Engine> engine = std::make_unique<qv::Engine>();
  qv::PhysicsWorld* world = nullptr;
  std::vector<qv::Rigidbody*> cars;
  std::vector<qv::BoxCollider*> colliders;  // all of them, cars first
  float length = 0;

  // `boxes` in all along `length` world units: cars in lanes at their own
  // speeds, then coins and power-ups (triggers) and traffic and scenery. The
  // road is centred on the origin: 100 km out, a float holds positions to a
  // sixteenth of a unit, and past that Bullet's box test starts to miss
  // contacts that are a good part of a unit deep.
  Road(int boxes, float roadLength) : length(roadLength) {
    qv::Engine& e = *engine;
    world = &e.get<qv::PhysicsWorld>();
    std::mt19937 rng(7);
    auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    const float half = length / 2;
    for (int i = 0; i < boxes; ++i) {
      auto& o = e.createObject(i < kMoving ? "car" : "item");
      auto& c = o.addComponent<qv::BoxCollider>();
      colliders.push_back(&c);
      if (i < kMoving) {
        o.transform().setPosition({u(-6, 6), 0.75f, u(-half, half)});
        c.setSize({2, 1.5f, 4});
        auto& body = o.addComponent<qv::Rigidbody>();
        body.setVelocity({0, 0, u(100, 300)});
        body.setConstraints(qv::kFreezeRotation | qv::kFreezePositionY);
        o.addComponent<ContactCounter>();
        cars.push_back(&body);
      } else if (i % 2) {
        o.transform().setPosition({u(-6, 6), 1, u(-half, half)});
        o.transform().setEulerAngles({0, u(0, 360), 0});
        c.setSize({1, 1, 1});
        c.setIsTrigger(true);
      } else {
        const bool scenery = i % 4 == 0;
        o.transform().setPosition({scenery ? (u(0, 1) < 0.5f ? -18.0f : 18.0f) : u(-6, 6), 1, u(-half, half)});
        o.transform().setEulerAngles({0, u(-30, 30), 0});
        c.setSize(scenery ? qv::Vec3{6, 8, 6} : qv::Vec3{2, 1.5f, 4.5f});
      }
    }
  }

  // Cars that reach the end of the road start again at its beginning.
  void wrap() {
    for (qv::Rigidbody* b : cars)
      if (b->position().z > length / 2) b->setPosition(b->position() - qv::Vec3{0, 0, length});
  }
  void step() {
    wrap();
    world->physicsStep(qv::Time::kFixedDelta);
  }
};

#if QV_HAVE_BULLET
// The same boxes in Bullet's collision world, set up as a careful user would:
// the cars kinematic and never deactivated; everything else static (flagged
// so, asleep so that its bounds are not recomputed each step, and in the
// static filter group so that static pairs are never formed), all in a
// btDbvtBroadphase.
class BulletRoad {
 public:
  explicit BulletRoad(const Road& road) : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
    world_.setForceUpdateAllAabbs(false);
    for (std::size_t i = 0; i < road.colliders.size(); ++i) {
      const qv::OrientedBox b = road.colliders[i]->worldBox();
      auto shape = std::make_unique<btBoxShape>(btVector3(b.halfExtents.x, b.halfExtents.y, b.halfExtents.z));
      shape->setMargin(0);
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(shape.get());
      obj->setWorldTransform(transformOf(b));
      obj->setUserIndex(static_cast<int>(i));
      if (i < Road::kMoving) {
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        obj->setActivationState(DISABLE_DEACTIVATION);
        world_.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      } else {
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obj->setActivationState(ISLAND_SLEEPING);
        world_.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      }
      shapes_.push_back(std::move(shape));
      objects_.push_back(std::move(obj));
    }
  }
  ~BulletRoad() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }
  // One collision step: the cars' new poses in, contacts out. This is
  // performDiscreteCollisionDetection without its walk over every object to
  // find the awake ones (a third of its time at 30,000 boxes): the bounds of
  // the cars, the only things that move, are updated by hand.
  void step(const Road& road) {
    for (int i = 0; i < Road::kMoving; ++i) {
      btCollisionObject* car = objects_[static_cast<std::size_t>(i)].get();
      car->setWorldTransform(transformOf(road.colliders[static_cast<std::size_t>(i)]->worldBox()));
      world_.updateSingleAabb(car);
    }
    world_.computeOverlappingPairs();
    dispatcher_.dispatchAllCollisionPairs(broadphase_.getOverlappingPairCache(), world_.getDispatchInfo(),
                                          &dispatcher_);
  }
  [[nodiscard]] int manifolds() { return dispatcher_.getNumManifolds(); }
  // Pairs in contact or overlapping as of the last step, as ours counts its
  // touching pairs, and how many of those ours and Bullet disagree on more
  // than a grazing touch can explain (Bullet's box test drops some contacts
  // under a hundredth of a unit deep; ours counts touching within its
  // tolerance). A manifold keeps its points while the boxes' bounds still meet,
  // even when the boxes have moved apart, so the points are cleared once
  // counted: each step's are its own.
  struct Pairs {
    std::size_t found = 0;
    std::size_t disagreements = 0;
  };
  [[nodiscard]] Pairs takeTouchingPairs(const Road& road) {
    constexpr float kGrazing = 0.01f;
    Pairs out;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      btPersistentManifold* pm = dispatcher_.getManifoldByIndexInternal(m);
      bool touching = false;
      for (int c = 0; c < pm->getNumContacts(); ++c) touching |= pm->getContactPoint(c).getDistance() <= 0;
      pm->clearManifold();
      out.found += touching;
      const qv::BoxCollider& a = *road.colliders[static_cast<std::size_t>(pm->getBody0()->getUserIndex())];
      const qv::BoxCollider& b = *road.colliders[static_cast<std::size_t>(pm->getBody1()->getUserIndex())];
      if (touching == road.world->touching(a, b)) continue;
      // Deeper than grazing (ours missed it), or further apart than grazing (Bullet invented it).
      const bool deep = qv::boxesOverlap(a.worldBox(), b.worldBox(), -kGrazing);
      const bool near = qv::boxesOverlap(a.worldBox(), b.worldBox(), kGrazing);
      if (touching ? !near : deep) ++out.disagreements;
    }
    return out;
  }

 private:
  static btTransform transformOf(const qv::OrientedBox& b) {
    const qv::Vec3* a = b.axis;
    return btTransform(btMatrix3x3(a[0].x, a[1].x, a[2].x, a[0].y, a[1].y, a[2].y, a[0].z, a[1].z, a[2].z),
                       btVector3(b.center.x, b.center.y, b.center.z));
  }
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};
#endif

// Args: boxes, road length in world units (10 to the displayed metre).
void BM_PhysicsStep(benchmark::State& state) {
  Road road(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  for (auto _ : state) road.step();
  long contacts = 0;
  for (qv::Rigidbody* b : road.cars) contacts += b->gameObject().getComponent<ContactCounter>()->contacts;
  state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(contacts) / state.iterations());
  state.counters["touching"] = static_cast<double>(road.world->touchingCount());
}
BENCHMARK(BM_PhysicsStep)->Args({300, 20000})->Args({300, 2000})->Args({1000, 20000});

#if QV_HAVE_BULLET
void BM_BulletCollisionStep(benchmark::State& state) {
  Road road(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  BulletRoad bullet(road);
  for (auto _ : state) {
    // Our step moves the cars; Bullet is handed the poses and timed alone.
    state.PauseTiming();
    road.step();
    state.ResumeTiming();
    bullet.step(road);
  }
  state.counters["manifolds"] = bullet.manifolds();
}
BENCHMARK(BM_BulletCollisionStep)->Args({300, 20000})->Args({300, 2000});

double median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Both on the same scene in the same loop, each step timed on its own clock
// (the benchmark's timer is never paused): per-step medians and their ratio
// (ours over Bullet's; below 1 means ours is the faster), and the pairs each
// found, step by step: the same but for grazing touches, or the row fails.
// Args: boxes, road length (10 units to the metre): 300 boxes along 2 km, the
// same density over 20 and 200 km, and 30,000 boxes crowded into 2 km.
void BM_PhysicsStepBesideBullet(benchmark::State& state) {
  Road road(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  BulletRoad bullet(road);
  // Both settle first: our first step files every box, and Bullet's broadphase
  // moves the boxes that stay put into its fixed tree and rebalances it over
  // its first hundred steps or so.
  for (int i = 0; i < 200; ++i) {
    road.step();
    bullet.step(road);
    (void)bullet.takeTouchingPairs(road);
  }
  std::vector<double> ours, theirs;
  std::size_t ourPairs = 0, theirPairs = 0, stepsApart = 0, disagreements = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    road.step();
    const auto t1 = Clock::now();
    bullet.step(road);
    const auto t2 = Clock::now();
    ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    theirs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    // (A pair ours has whose bounds Bullet never saw meet is no deeper than
    // grazing: the bounds of overlapping boxes meet.)
    const BulletRoad::Pairs found = bullet.takeTouchingPairs(road);
    const std::size_t mine = road.world->touchingCount();
    ourPairs += mine;
    theirPairs += found.found;
    stepsApart += mine != found.found;
    disagreements += found.disagreements;
  }
  const double mo = median(ours), mt = median(theirs);
  const double steps = static_cast<double>(state.iterations());
  state.counters["ours_median_us"] = mo;
  state.counters["bullet_median_us"] = mt;
  state.counters["ours_over_bullet"] = mt > 0 ? mo / mt : 0;
  state.counters["pairs_ours"] = static_cast<double>(ourPairs) / steps;
  state.counters["pairs_bullet"] = static_cast<double>(theirPairs) / steps;
  state.counters["steps_pairs_differ"] = static_cast<double>(stepsApart);
  state.counters["pairs_disagreeing"] = static_cast<double>(disagreements);
  // Comparing times of different work would mean nothing.
  if (disagreements) state.SkipWithError("ours and Bullet found different pairs");
}
BENCHMARK(BM_PhysicsStepBesideBullet)
    ->Args({300, 20000})
    ->Args({3000, 200000})
    ->Args({30000, 2000000})
    ->Args({30000, 20000});
#endif

// A ray through the scene: along the road ahead of a car (500 units, the
// menus' reach) or across it, nearest hit wanted.
void BM_Raycast(benchmark::State& state) {
  Road road(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  road.step();
  std::mt19937 rng(11);
  auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  struct R {
    qv::Vec3 o, d;
  };
  std::vector<R> rays;
  for (int i = 0; i < 64; ++i) {
    const qv::Vec3 o{u(-6, 6), 1, u(-road.length / 2, road.length / 2)};
    rays.push_back({o, i % 4 ? qv::Vec3{0, 0, 1} : qv::Vec3{u(-1, 1), u(-0.2f, 0.2f), u(-1, 1)}});
  }
  std::size_t k = 0;
  int hits = 0;
  qv::RaycastHit hit;
  for (auto _ : state) {
    const R& r = rays[k++ & 63];
    hits += road.world->raycast(r.o, r.d, 500, hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
}
BENCHMARK(BM_Raycast)->Args({300, 20000})->Args({300, 2000});

// The first cast after something moved re-reads every collider's pose: a car
// drives on, then the ray is cast.
void BM_RaycastAfterAMove(benchmark::State& state) {
  Road road(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  road.step();
  qv::Transform& car = road.cars[0]->transform();
  const qv::Vec3 start = car.position();
  qv::RaycastHit hit;
  float z = 0;
  for (auto _ : state) {
    z = z > 10 ? 0 : z + 0.1f;
    car.setPosition(start + qv::Vec3{0, 0, z});
    benchmark::DoNotOptimize(road.world->raycast(start - qv::Vec3{0, 0, 20}, {0, 0, 1}, 500, hit));
  }
}
BENCHMARK(BM_RaycastAfterAMove)->Args({300, 20000});

// Instantiating a template box with a collider and removing it, 100 to a frame
// (the removals take effect at the frame's end); time per box.
void BM_InstantiateAndRemove(benchmark::State& state) {
  Road road(300, 20000);
  qv::Engine& e = *road.engine;
  auto& tmpl = e.createTemplate("coin");
  tmpl.addComponent<qv::BoxCollider>().setIsTrigger(true);
  constexpr int kPerFrame = 100;
  std::vector<qv::GameObject*> made(kPerFrame);
  for (auto _ : state) {
    for (int i = 0; i < kPerFrame; ++i) made[static_cast<std::size_t>(i)] = &e.instantiate(tmpl);
    for (qv::GameObject* o : made) e.destroy(*o);
    e.tick(1.0f / 60);
  }
  state.counters["per_box"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPerFrame,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateAndRemove);

}  // namespace
