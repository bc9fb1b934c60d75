// Our oriented-box contacts and ray casts against Bullet's collision world on
// random scenes: the same overlapping pairs and the same nearest hits. Built
// only when the configure step found Bullet.
#if QV_HAVE_BULLET

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/box_geometry.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/harness.h"

namespace {

using qv::OrientedBox;
using qv::Vec3;
using Pair = std::pair<int, int>;

// ---------------------------------------------------------------- double maths

struct D3 {
  double x = 0, y = 0, z = 0;
};
D3 d3(Vec3 v) { return {v.x, v.y, v.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dotd(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 crossd(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

double radius(const OrientedBox& b, D3 l) {
  const double e[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  double r = 0;
  for (int i = 0; i < 3; ++i) r += e[i] * std::fabs(dotd(d3(b.axis[i]), l));
  return r;
}

// The largest separation over the 15 axes of the pair, in double: positive when
// apart, zero when touching, negative when overlapping.
double satGap(const OrientedBox& a, const OrientedBox& b) {
  std::vector<D3> axes;
  for (int i = 0; i < 3; ++i) {
    axes.push_back(d3(a.axis[i]));
    axes.push_back(d3(b.axis[i]));
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      D3 c = crossd(d3(a.axis[i]), d3(b.axis[j]));
      double len = std::sqrt(dotd(c, c));
      if (len > 1e-6) axes.push_back(c * (1 / len));
    }
  const D3 d = d3(b.center) - d3(a.center);
  double gap = -1e300;
  for (D3 l : axes) gap = std::max(gap, std::fabs(dotd(d, l)) - radius(a, l) - radius(b, l));
  return gap;
}

// Where a ray enters and leaves a box (slabs in double); false when it misses.
bool chord(const OrientedBox& b, D3 o, D3 u, double& tIn, double& tOut) {
  tIn = -1e300;
  tOut = 1e300;
  const D3 d = o - d3(b.center);
  const double e[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  for (int i = 0; i < 3; ++i) {
    const double p = dotd(d, d3(b.axis[i])), v = dotd(u, d3(b.axis[i]));
    if (std::fabs(v) < 1e-15) {
      if (std::fabs(p) > e[i]) return false;
      continue;
    }
    double t1 = (-e[i] - p) / v, t2 = (e[i] - p) / v;
    if (t1 > t2) std::swap(t1, t2);
    tIn = std::max(tIn, t1);
    tOut = std::min(tOut, t2);
  }
  return tIn <= tOut;
}

bool inside(const OrientedBox& b, D3 p, double margin) {
  const D3 d = p - d3(b.center);
  const double e[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  for (int i = 0; i < 3; ++i)
    if (std::fabs(dotd(d, d3(b.axis[i]))) > e[i] + margin) return false;
  return true;
}

// ---------------------------------------------------------------- scenes

struct BoxDef {
  Vec3 center, size;
  qv::Quat rotation;
};

class Gen {
 public:
  explicit Gen(unsigned seed) : rng_(seed) {}
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  qv::Quat rotation() {
    // Uniform on the sphere of unit quaternions; now and then a plain one or a
    // 45-degree turn, where edges run parallel.
    const int kind = pick(8);
    if (kind == 0) return {};
    if (kind == 1) return qv::Quat::euler(0, 45, 0);
    if (kind == 2) return qv::Quat::euler(45, 45, 0);
    std::normal_distribution<double> n(0, 1);
    double x = n(rng_), y = n(rng_), z = n(rng_), w = n(rng_);
    const double len = std::sqrt(x * x + y * y + z * z + w * w);
    return {static_cast<float>(x / len), static_cast<float>(y / len), static_cast<float>(z / len),
            static_cast<float>(w / len)};
  }
  Vec3 size() { return {f(0.5, 8), f(0.5, 4), f(0.5, 12)}; }
  float f(double a, double b) { return static_cast<float>(uniform(a, b)); }

 private:
  std::mt19937 rng_;
};

OrientedBox worldBox(const BoxDef& d) { return OrientedBox::fromPose(d.center, d.rotation, {1, 1, 1}, {}, d.size); }

// A second box placed against `a` along one of the pair's separating-axis
// candidates, `gap` away (0: touching at a face, edge or corner). Null when the
// placement does not give that gap (another axis separates them further).
bool placeAgainst(Gen& g, const BoxDef& a, double gap, BoxDef& out) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    BoxDef b{{}, g.size(), g.rotation()};
    OrientedBox oa = worldBox(a), ob = worldBox({{}, b.size, b.rotation});
    const int axis = g.pick(15);
    D3 l;
    if (axis < 3) {
      l = d3(oa.axis[axis]);
    } else if (axis < 6) {
      l = d3(ob.axis[axis - 3]);
    } else {
      l = crossd(d3(oa.axis[(axis - 6) / 3]), d3(ob.axis[(axis - 6) % 3]));
      const double len = std::sqrt(dotd(l, l));
      if (len < 0.1) continue;
      l = l * (1 / len);
    }
    if (g.pick(2)) l = l * -1;
    const D3 c = d3(a.center) + l * (radius(oa, l) + radius(ob, l) + gap);
    b.center = {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
    const double got = satGap(oa, worldBox(b));
    if (std::fabs(got - gap) < 2e-5) {
      out = b;
      return true;
    }
  }
  return false;
}

struct Scene {
  std::vector<BoxDef> boxes;
  std::vector<Pair> touches;     // designed to touch
  std::vector<Pair> nearMisses;  // designed to be 0.01 apart
};

Scene makeScene(unsigned seed, int randomBoxes) {
  Gen g(seed);
  Scene s;
  // A crowded stretch of road: boxes that overlap each other often.
  for (int i = 0; i < randomBoxes; ++i)
    s.boxes.push_back({{g.f(-15, 15), g.f(-5, 5), g.f(0, 150)}, g.size(), g.rotation()});
  // Beside it, pairs built to touch or to miss by a hair, one pair every 25 units.
  for (int k = 0; k < 60; ++k) {
    BoxDef a{{g.f(60, 62), g.f(-1, 1), static_cast<float>(k * 25)}, g.size(), g.rotation()};
    const bool touch = k % 3 != 0;
    BoxDef b;
    if (!placeAgainst(g, a, touch ? 0.0 : 0.01, b)) continue;
    const int ia = static_cast<int>(s.boxes.size());
    s.boxes.push_back(a);
    s.boxes.push_back(b);
    (touch ? s.touches : s.nearMisses).push_back({ia, ia + 1});
  }
  return s;
}

// ---------------------------------------------------------------- Bullet side

class BulletScene {
 public:
  explicit BulletScene(const std::vector<OrientedBox>& boxes)
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const OrientedBox& b = boxes[i];
      auto shape = std::make_unique<btBoxShape>(btVector3(b.halfExtents.x, b.halfExtents.y, b.halfExtents.z));
      shape->setMargin(0);  // exact corners: the default margin rounds them off
      const Vec3* a = b.axis;
      btMatrix3x3 basis(a[0].x, a[1].x, a[2].x, a[0].y, a[1].y, a[2].y, a[0].z, a[1].z, a[2].z);
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(shape.get());
      obj->setWorldTransform(btTransform(basis, btVector3(b.center.x, b.center.y, b.center.z)));
      obj->setUserIndex(static_cast<int>(i));
      world_.addCollisionObject(obj.get());
      shapes_.push_back(std::move(shape));
      objects_.push_back(std::move(obj));
    }
  }
  ~BulletScene() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }

  std::set<Pair> overlappingPairs() {
    world_.performDiscreteCollisionDetection();
    std::set<Pair> out;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      const btPersistentManifold* pm = dispatcher_.getManifoldByIndexInternal(m);
      bool contact = false;
      for (int c = 0; c < pm->getNumContacts(); ++c) contact |= pm->getContactPoint(c).getDistance() <= 0;
      if (!contact) continue;
      int a = pm->getBody0()->getUserIndex(), b = pm->getBody1()->getUserIndex();
      out.insert({std::min(a, b), std::max(a, b)});
    }
    return out;
  }

  // Nearest hit: the box's index and the distance, or -1.
  int raycast(Vec3 o, Vec3 u, float maxDistance, double& distance) {
    const btVector3 from(o.x, o.y, o.z), to(from + btVector3(u.x, u.y, u.z) * maxDistance);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    // Bullet's ray against a convex shape is a convex cast of a point, good to a
    // few hundredths of a unit (its own comment calls it approximate).
    cb.m_flags = btTriangleRaycastCallback::kF_UseSubSimplexConvexCastRaytest;
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return -1;
    distance = static_cast<double>(cb.m_closestHitFraction) * maxDistance;
    return cb.m_collisionObject->getUserIndex();
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// ---------------------------------------------------------------- the test

// Pairs whose boxes are within this of touching may fall either way: ours
// counts touching within its tolerance, Bullet only contact or penetration.
constexpr double kTouchBand = 2 * qv::kTouchEpsilon;

class PhysicsReference : public ::testing::TestWithParam<unsigned> {};

TEST_P(PhysicsReference, SameOverlapsAndNearestHitsAsBullet) {
  const Scene scene = makeScene(GetParam(), 300);
  const int n = static_cast<int>(scene.boxes.size());

  qvtest::Harness h;
  h.addScene("S", [](qv::Engine&) {});
  h.start("S");
  auto& world = h.engine().get<qv::PhysicsWorld>();
  std::vector<qv::BoxCollider*> colliders;
  std::vector<OrientedBox> boxes;
  std::unordered_map<const qv::Collider*, int> index;
  for (int i = 0; i < n; ++i) {
    const BoxDef& d = scene.boxes[static_cast<std::size_t>(i)];
    auto& o = h.engine().createObject("box" + std::to_string(i));
    o.transform().setPosition(d.center);
    o.transform().setRotation(d.rotation);
    auto& c = o.addComponent<qv::BoxCollider>();
    c.setSize(d.size);
    o.addComponent<qv::Rigidbody>().setIsKinematic(true);  // every pair is considered
    colliders.push_back(&c);
    boxes.push_back(c.worldBox());
    index[&c] = i;
  }
  h.step(1, qv::Time::kFixedDelta);

  // Ours: what the world reports, which must be what the exact test says of every pair.
  std::set<Pair> ours, exact;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      if (world.touching(*colliders[static_cast<std::size_t>(i)], *colliders[static_cast<std::size_t>(j)]))
        ours.insert({i, j});
      if (qv::boxesOverlap(boxes[static_cast<std::size_t>(i)], boxes[static_cast<std::size_t>(j)]))
        exact.insert({i, j});
    }
  EXPECT_EQ(ours, exact) << "the broad phase lost or invented pairs";

  BulletScene bullet(boxes);
  const std::set<Pair> ref = bullet.overlappingPairs();
  std::vector<Pair> onlyOurs, onlyRef;
  std::set_difference(ours.begin(), ours.end(), ref.begin(), ref.end(), std::back_inserter(onlyOurs));
  std::set_difference(ref.begin(), ref.end(), ours.begin(), ours.end(), std::back_inserter(onlyRef));
  int borderline = 0;
  for (const std::vector<Pair>* list : {&onlyOurs, &onlyRef})
    for (const Pair& p : *list) {
      const double gap = satGap(boxes[static_cast<std::size_t>(p.first)], boxes[static_cast<std::size_t>(p.second)]);
      if (std::fabs(gap) <= kTouchBand) {
        ++borderline;
        continue;
      }
      ADD_FAILURE() << "pair " << p.first << "-" << p.second << " reported by " << (list == &onlyOurs ? "us" : "Bullet")
                    << " only, gap " << gap;
    }
  EXPECT_GT(ref.size(), 100u) << "the scene should be crowded";
  EXPECT_GE(scene.touches.size(), 30u) << "the generator should place most touching pairs";
  for (const Pair& p : scene.touches) EXPECT_TRUE(ours.count(p)) << "designed touch " << p.first << "-" << p.second;
  for (const Pair& p : scene.nearMisses) {
    EXPECT_FALSE(ours.count(p)) << "designed near miss " << p.first;
    EXPECT_FALSE(ref.count(p)) << "Bullet: designed near miss " << p.first;
  }
  // Only designed touches (and the odd random grazing pair) may sit in the band.
  EXPECT_LE(borderline, static_cast<int>(scene.touches.size()) + 2);

  // Rays from outside every box, half of them aimed at a box.
  Gen g(GetParam() * 7919u + 1);
  int hits = 0, rayBorderline = 0;
  for (int r = 0; r < 300; ++r) {
    Vec3 o;
    bool clear = false;
    while (!clear) {
      o = {g.f(-25, 70), g.f(-10, 10), g.f(-20, 170)};
      clear = std::none_of(boxes.begin(), boxes.end(), [&](const OrientedBox& b) { return inside(b, d3(o), 1e-2); });
    }
    Vec3 dir = r % 2 ? boxes[static_cast<std::size_t>(g.pick(n))].center - o : Vec3{g.f(-1, 1), g.f(-1, 1), g.f(-1, 1)};
    if (dir.length() < 1e-3f) continue;
    const Vec3 u = dir.normalized();
    const float maxDistance = g.f(10, 150);

    qv::RaycastHit hit;
    const int mine = world.raycast(o, u, maxDistance, hit) ? index.at(hit.collider.get()) : -1;
    double theirsAt = 0;
    const int theirs = bullet.raycast(o, u, maxDistance, theirsAt);
    // Bullet's accuracy (above) decides when two answers are the same; ours is
    // held to the exact entry point, computed in double.
    const double tol = 0.1 + 1e-3 * maxDistance;
    if (mine >= 0) ++hits;

    // The double-precision entry of a box, and whether the ray only grazes it.
    auto entry = [&](int i, double& t) {
      double tIn, tOut;
      if (!chord(boxes[static_cast<std::size_t>(i)], d3(o), d3(u), tIn, tOut)) return true;
      t = tIn;
      return tOut - tIn < tol || tIn > maxDistance - tol;
    };
    std::ostringstream what;
    what << "ray " << r << ": ours " << mine << " at " << hit.distance << ", Bullet " << theirs << " at " << theirsAt;
    double tm = 0, tt = 0;
    if (mine >= 0 && !entry(mine, tm)) {
      EXPECT_NEAR(hit.distance, tm, 1e-4 + 1e-6 * tm) << what.str();
    }
    if (mine == theirs) {
      if (mine >= 0) {
        EXPECT_NEAR(hit.distance, theirsAt, tol) << what.str();
      }
      continue;
    }
    const bool grazeMine = mine >= 0 && entry(mine, tm);
    const bool grazeTheirs = theirs >= 0 && entry(theirs, tt);
    if (grazeMine || grazeTheirs || (mine >= 0 && theirs >= 0 && std::fabs(tm - tt) < tol)) {
      ++rayBorderline;  // a graze or two boxes entered at the same distance
      continue;
    }
    ADD_FAILURE() << what.str();
  }
  EXPECT_GT(hits, 100);
  EXPECT_LE(rayBorderline, 6);
  RecordProperty("pairs", static_cast<int>(ref.size()));
  RecordProperty("designedTouches", static_cast<int>(scene.touches.size()));
  RecordProperty("borderlinePairs", borderline);
  RecordProperty("rayHits", hits);
  RecordProperty("borderlineRays", rayBorderline);
}

// Ten fixed scenes: about 3 000 boxes and 3 000 rays in all.
INSTANTIATE_TEST_SUITE_P(RandomScenes, PhysicsReference, ::testing::Range(1u, 11u));

}  // namespace

#endif  // QV_HAVE_BULLET
