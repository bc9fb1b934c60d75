// Oriented boxes in the world: exact touching, near misses, scale and run-time
// size changes, and ray casts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "physics_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;
using Lines = std::vector<std::string>;
// Two unit cubes yawed 45 degrees meet corner to corner at this centre distance: twice sqrt(2)/2,
// about 1.414.
const float kRoot2 = std::sqrt(2.0f);

struct TouchCase {
  const char* name;
  BoxSpec a, b;
  bool touching;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's bytes.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class OrientedTouch : public PhysicsTest, public ::testing::WithParamInterface<TouchCase> {};

// Each case also runs turned as a whole about the origin, so that the
// separating direction is no world axis and the bounds cannot decide it.
TEST_P(OrientedTouch, FoundOnlyWhenTheyMeet) {
  const TouchCase& c = GetParam();
  const qv::Quat turn = qv::Quat::euler(20, 30, 10);
  for (bool turned : {false, true}) {
    BoxSpec a = c.a, b = c.b;
    // One body in the pair is enough for both boxes to hear of the contact.
    a.body = true;
    if (turned)
      for (BoxSpec* s : {&a, &b}) {
        // Position and rotation take the same turn, applied on the left so that it follows the
        // box's own rotation. The pair moves as one rigid whole, and the gap between the boxes
        // stays what the table says.
        s->position = turn * s->position;
        s->euler = (turn * qv::Quat::euler(s->euler)).eulerAngles();
      }
    qv::GameObject& ga = box("A", a);
    qv::GameObject& gb = box("B", b);
    step();
    // A meeting pair logs one line from A and one from B, hence 2; a miss leaves the log empty.
    EXPECT_EQ(take().size(), c.touching ? 2u : 0u) << (turned ? "turned" : "as given");
    // Both boxes go, and a step runs, before the turned pair is made, so that the second pass
    // cannot log contacts with the first pair.
    engine().destroy(ga);
    engine().destroy(gb);
    step();
  }
}

// Unit cubes turned 45 degrees reach out sqrt(2)/2 from their centres. The
// crossed-edge pair is separated only along an edge-edge axis (y), never along
// a face axis, so it needs all fifteen axes.
INSTANTIATE_TEST_SUITE_P(
    Table, OrientedTouch,
    ::testing::Values(
        TouchCase{
            "CornerToCornerYaw45", {.euler = {0, 45, 0}}, {.position = {kRoot2, 0, 0}, .euler = {0, 45, 0}}, true},
        TouchCase{"CornerToCornerNearMiss",
                  {.euler = {0, 45, 0}},
                  {.position = {kRoot2 + 0.01f, 0, 0}, .euler = {0, 45, 0}},
                  false},
        TouchCase{"CornerOnFace", {.euler = {0, 45, 0}}, {.position = {0.5f + kRoot2 / 2, 0, 0}}, true},
        TouchCase{"CornerOnFaceNearMiss", {.euler = {0, 45, 0}}, {.position = {0.51f + kRoot2 / 2, 0, 0}}, false},
        TouchCase{"CrossedEdges", {.euler = {0, 0, 45}}, {.position = {0, kRoot2, 0}, .euler = {45, 0, 0}}, true},
        TouchCase{"CrossedEdgesNearMiss",
                  {.euler = {0, 0, 45}},
                  {.position = {0, kRoot2 + 0.01f, 0}, .euler = {45, 0, 0}},
                  false},
        TouchCase{"FaceToFace", {}, {.position = {0, 0, 1}}, true},
        TouchCase{"FaceToFaceNearMiss", {}, {.position = {0, 0, 1.001f}}, false},
        TouchCase{"Contained", {.size = {10, 10, 10}}, {.position = {1, 1, 1}, .euler = {10, 20, 30}}, true},
        TouchCase{"FarAlongTheRoad", {.position = {0, 0, 2000}}, {.position = {0, 0, 2001}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BoxSizeIsScaledByTheObjectAndItsParents) {
  qv::GameObject& car = box("Car", {.position = {0, 0, 0}, .body = true});
  qv::GameObject& group = engine().createObject("Group");
  group.transform().setLocalScale({4, 1, 1});
  // The centre stays at world x 1.9 when the parent is set. With both scales the box reaches back
  // to 1.9 - 1.5 = 0.4, inside the car's face at 0.5. With the group's scale alone it would stop
  // at 0.9, with its own alone at 1.525, and either would miss.
  qv::GameObject& coin = box("Coin", {.position = {1.9f, 0, 0}, .size = {0.5f, 1, 1}, .trigger = true});
  coin.transform().setParent(&group.transform());
  coin.transform().setLocalScale({1.5f, 1, 1});  // 0.5 x 1.5 x 4 = 3 wide: reaches back to x 0.4
  step();
  EXPECT_EQ(take().size(), 2u);
  // Extents are half sizes, so the 3 units of width read as 1.5.
  const qv::Bounds b = collider(coin).bounds();
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-5f);
  (void)car;
}

// The magnet: coins' trigger boxes grow at run time and shrink back.
TEST_F(PhysicsTest, RunTimeSizeChangeTakesEffect) {
  box("Car", {.position = {0, 0, 0}, .body = true});
  // The near face starts at z 3.5 and the car's face is at 0.5, so the first step must log
  // nothing.
  qv::GameObject& coin = box("Coin", {.position = {0, 0, 4}, .trigger = true});
  step();
  EXPECT_EQ(take(), Lines{});
  // Half of 9 is 4.5, which brings the near face from 3.5 to 4 - 4.5 = -0.5, well into the car,
  // though neither object has moved.
  collider(coin).setSize({9, 9, 9});
  step();
  EXPECT_EQ(take(), (Lines{"Car trigger Coin", "Coin trigger Car"}));
  collider(coin).setSize({1, 1, 1});
  step();
  // The log has no line for a contact that ends, so the world is asked directly whether the pair
  // still touches.
  EXPECT_FALSE(world->touching(collider(*engine().find("Car")), collider(coin)));
  // The box centre lands at z 4 - 3.5 = 0.5 and spans 0 to 1, over the car's front half. Enter
  // lines can appear again because the step before this had separated the pair.
  collider(coin).setCenter({0, 0, -3.5f});  // the box moves back onto the car
  step();
  EXPECT_EQ(take(), (Lines{"Car trigger Coin", "Coin trigger Car"}));
}

// A box that only moved keeps its axes and extents: after each change the box
// must still be exactly the one made afresh from the pose, bit for bit.
TEST_F(PhysicsTest, BoxAfterEachChangeIsTheOneMadeAfresh) {
  struct Pose {
    const char* change;
    Vec3 position, euler, scale, size, centre;
  };
  // The rows run in order on one box, and each differs from the row before in one respect. A row
  // named "moved after ..." therefore checks that a pure move keeps the axes and extents left by
  // the earlier change, not older ones. The negative y scale covers a mirrored box.
  const Pose poses[] = {
      {"as placed", {1, 2, 3}, {0, 30, 0}, {1, 1, 1}, {2, 1, 4}, {}},
      {"moved", {5, 2, 40}, {0, 30, 0}, {1, 1, 1}, {2, 1, 4}, {}},
      {"turned", {5, 2, 40}, {10, 75, 0}, {1, 1, 1}, {2, 1, 4}, {}},
      {"moved after the turn", {5, 2, 43}, {10, 75, 0}, {1, 1, 1}, {2, 1, 4}, {}},
      {"scaled", {5, 2, 43}, {10, 75, 0}, {2, -1, 0.5f}, {2, 1, 4}, {}},
      {"moved after the scale", {-7, 1, 9}, {10, 75, 0}, {2, -1, 0.5f}, {2, 1, 4}, {}},
      {"resized", {-7, 1, 9}, {10, 75, 0}, {2, -1, 0.5f}, {3, 3, 1}, {}},
      {"centre moved", {-7, 1, 9}, {10, 75, 0}, {2, -1, 0.5f}, {3, 3, 1}, {0.5f, 0, -2}},
      {"moved after both", {0, 0, 0}, {10, 75, 0}, {2, -1, 0.5f}, {3, 3, 1}, {0.5f, 0, -2}},
      {"turned back", {0, 0, 0}, {0, 30, 0}, {2, -1, 0.5f}, {3, 3, 1}, {0.5f, 0, -2}},
  };
  qv::GameObject& o = box("Box", {});
  qv::Transform& t = o.transform();
  qv::BoxCollider& c = collider(o);
  for (const Pose& p : poses) {
    SCOPED_TRACE(p.change);
    t.setPosition(p.position);
    t.setEulerAngles(p.euler);
    t.setLocalScale(p.scale);
    // A new size or centre has the box made afresh whatever else changed.
    if (c.size() != p.size) c.setSize(p.size);
    // The guards matter: calling the setters on every row would remake the box each time, and the
    // rows that only move it would no longer test the kept axes and extents.
    if (c.center() != p.centre) c.setCenter(p.centre);
    const qv::OrientedBox got = c.worldBox();
    // The expected box is built from the transform's own position, rotation and scale, not from
    // the table's angles, so both sides start from identical floats and can be compared without a
    // tolerance.
    const qv::OrientedBox want =
        qv::OrientedBox::fromPose(t.position(), t.rotation(), t.lossyScale(), p.centre, p.size);
    EXPECT_EQ(got.center, want.center);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got.axis[i], want.axis[i]) << "axis " << i;
    EXPECT_EQ(got.halfExtents, want.halfExtents);
  }
}

TEST_F(PhysicsTest, MovedTransformsAreSeenWithoutABodyOfTheirOwn) {
  // Traffic moves its transform directly; the player's body still meets it.
  box("Car", {.position = {0, 0, 0}, .body = true});
  // No body here, and 10 units away, so the first step finds no contact. The log is read once at
  // the end, and its exact two lines also prove that the first step added none.
  qv::GameObject& traffic = box("Traffic", {.position = {0, 0, 10}});
  step();
  traffic.transform().setPosition({0, 0, 0.5f});
  step();
  EXPECT_EQ(take(), (Lines{"Car collision Traffic", "Traffic collision Car"}));
}

// ------------------------------------------------------------------ rays

class RayTest : public PhysicsTest {
 protected:
  // The base set-up must come first, because box() needs the running engine. No step follows, so a
  // test that casts at once relies on the ray cast itself picking up the new colliders.
  void SetUp() override {
    PhysicsTest::SetUp();
    box("Near", {.position = {0, 0, 10}});
    box("Far", {.position = {0, 0, 20}, .size = {4, 4, 4}});
    box("Trigger", {.position = {3, 0, 15}, .trigger = true});
    box("Turned", {.position = {-3, 0, 15}, .euler = {0, 45, 0}});
    // Its front face is at 599.5, out of reach of a 500-unit cast and within a 1000-unit one.
    box("Beyond", {.position = {6, 0, 600}});
  }
  bool cast(Vec3 o, Vec3 d, float max, qv::RaycastHit& hit, std::uint32_t mask = qv::kAllLayers) {
    return world->raycast(o, d, max, hit, mask);
  }
};

TEST_F(RayTest, NearestHitWithItsRecord) {
  qv::RaycastHit hit;
  // The direction has length 2 on purpose. The distance must still come back in world units, 10 -
  // 0.5 = 9.5, and not as the multiple 4.75 of the direction given.
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 2}, 500, hit));
  EXPECT_EQ(hit.transform->gameObject().name(), "Near");
  EXPECT_EQ(hit.collider.get(), &collider(*engine().find("Near")));
  EXPECT_FLOAT_EQ(hit.distance, 9.5f);
  EXPECT_EQ(hit.point, (Vec3{0, 0, 9.5f}));
  // The normal belongs to the face that was entered and points back towards the ray's origin.
  EXPECT_EQ(hit.normal, (Vec3{0, 0, -1}));
  EXPECT_FALSE(hit.rigidbody);
}

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  // When this is null, `distance` is not looked at.
  const char* expected;  // nullptr: no hit
  float distance;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RayTable : public RayTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTable, Hits) {
  const RayCase& c = GetParam();
  qv::RaycastHit hit;
  bool got = cast(c.origin, c.direction, c.maxDistance, hit);
  if (!c.expected) {
    // The streamed name is evaluated only when the expectation fails, that is when something was
    // hit, so `hit.transform` is not followed after a miss.
    EXPECT_FALSE(got) << hit.transform->gameObject().name();
    return;
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(hit.transform->gameObject().name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
}

// The maximum distance is inclusive: 9.5 reaches Near's face and 9.4 does not. A box that contains
// the origin is passed over, so from z 10 the answer is Far, at 18 - 10 = 8. The turned box shows
// a corner to both of its rays: 15 - 0.707 = 14.293 along z, and 7 - 0.707 = 6.293 from the side.
// A zero direction or a negative range is a plain miss, not an error.
INSTANTIATE_TEST_SUITE_P(
    Table, RayTable,
    ::testing::Values(RayCase{"ShortOfTheNearest", {0, 0, 0}, {0, 0, 1}, 9.4f, nullptr, 0},
                      RayCase{"ExactlyAtMaxDistance", {0, 0, 0}, {0, 0, 1}, 9.5f, "Near", 9.5f},
                      RayCase{"PastNearFromInside", {0, 0, 10}, {0, 0, 1}, 500, "Far", 8},  // starts inside Near
                      RayCase{"TriggersCount", {3, 0, 0}, {0, 0, 1}, 500, "Trigger", 14.5f},
                      RayCase{"TurnedBoxCorner", {-3, 0, 0}, {0, 0, 1}, 500, "Turned", 15 - kRoot2 / 2},
                      RayCase{"Sideways", {-10, 0, 15}, {1, 0, 0}, 500, "Turned", 7 - kRoot2 / 2},
                      RayCase{"BeyondTheRange", {6, 0, 0}, {0, 0, 1}, 500, nullptr, 0},
                      RayCase{"WithinALongerRange", {6, 0, 0}, {0, 0, 1}, 1000, "Beyond", 599.5f},
                      RayCase{"Backwards", {0, 0, 0}, {0, 0, -1}, 500, nullptr, 0},
                      RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 500, nullptr, 0},
                      RayCase{"NegativeRange", {0, 0, 0}, {0, 0, 1}, -1, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RayTest, LayerMaskAndDisabledCollidersAreSkipped) {
  qv::RaycastHit hit;
  // The mask has every bit set except bit 5, so Near is skipped and the ray goes on to Far behind
  // it.
  engine().find("Near")->setLayer(5);
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 500, hit, ~(1u << 5)));
  EXPECT_EQ(hit.transform->gameObject().name(), "Far");
  // Near is masked out and Far is disabled, which leaves nothing on this axis, so the cast must
  // report a miss.
  collider(*engine().find("Far")).setEnabled(false);
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, 500, hit, ~(1u << 5)));
}

TEST_F(RayTest, SeesObjectsMovedAndAddedSinceTheLastStep) {
  qv::RaycastHit hit;
  // No step runs anywhere in this test; the cast has to notice the new pose itself and report 5 -
  // 0.5 = 4.5.
  engine().find("Near")->transform().setPosition({0, 0, 5});
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 500, hit));
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  box("New", {.position = {0, 0, 2}});
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 500, hit));
  EXPECT_EQ(hit.transform->gameObject().name(), "New");
}

// Casts between steps skip re-reading poses when nothing moved: every way of
// moving a collider must still be seen by the very next cast.
TEST_F(RayTest, EveryKindOfMoveIsSeenByTheNextCast) {
  auto& parent = engine().createObject("parent");
  auto& child = box("Child", {.position = {0, 0, 8}});
  // The parent sits at the origin, so the child stays at z 8. Its face at 7.5 is in front of
  // Near's at 9.5, which is the answer whenever the child is out of the way.
  child.transform().setParent(&parent.transform());
  // Gives the "body moved" case a body to move; kinematic, so that the body is placed by hand.
  child.addComponent<qv::Rigidbody>().setIsKinematic(true);
  struct Case {
    const char* name;
    std::function<void()> move;
    const char* hit;
    float distance;
  };
  // The cases build on one another, so their order is part of the expected numbers; inserting or
  // moving one changes the distances after it.
  const std::vector<Case> cases = {
      {"as placed", [] {}, "Child", 7.5f},
      {"parent moved",
       [&] {
         // The child is carried from z 8 to 7, so its face is at 6.5.
         parent.transform().setLocalPosition({0, 0, -1});
       },
       "Child", 6.5f},
      {"body moved",
       [&] {
         body(child).setPosition({0, 0, 4});
       },
       "Child", 3.5f},
      {"local position",
       [&] {
         // Local 30 under a parent at -1 is world 29, behind Near.
         child.transform().setLocalPosition({0, 0, 30});
       },
       "Near", 9.5f},
      {"back by translate",
       [&] {
         // From world 29 back to 2, so the face is at 1.5.
         child.transform().translate({0, 0, -27}, qv::Space::World);
       },
       "Child", 1.5f},
      {"size",
       [&] {
         collider(child).setSize({1, 1, 2});
       },
       "Child", 1.0f},
      {"scale",
       [&] {
         // The depth of 2 is halved to 1, which moves the face from 1.0 back to 1.5.
         child.transform().setLocalScale({3, 1, 0.5f});
       },
       "Child", 1.5f},
      {"turned",
       [&] {
         // The side 3 units wide now lies along the ray: 2 - 1.5 = 0.5.
         child.transform().setLocalEulerAngles({0, 90, 0});
       },
       "Child", 0.5f},
      {"re-parented", [&] { child.transform().setParent(nullptr); }, "Child", 0.5f},
      {"parent no longer carries it",
       [&] {
         // The child was detached in the case before and kept its world pose, so moving the old
         // parent must change nothing.
         parent.transform().setLocalPosition({0, 0, 100});
       },
       "Child", 0.5f},
      {"centre",
       [&] {
         // The offset is local: scaled by 3 it is 15 units, and the 90-degree yaw lays it along z,
         // away from the stretch before Near.
         collider(child).setCenter({5, 0, 0});
       },
       "Near", 9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.move();
    // A fresh record for each case, so a result left from the case before cannot pass for a new
    // one.
    qv::RaycastHit hit;
    ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 500, hit));
    EXPECT_EQ(hit.transform->gameObject().name(), c.hit);
    EXPECT_FLOAT_EQ(hit.distance, c.distance);
  }
}

TEST_F(RayTest, StoredHitReadsEmptyOnceTheObjectIsRemoved) {
  qv::RaycastHit hit;
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 500, hit));
  // `hit` is kept across the removal on purpose: its handles must turn empty rather than keep
  // pointing at the destroyed object.
  engine().destroy(*engine().find("Near"));
  step();
  EXPECT_FALSE(hit.collider);
  EXPECT_FALSE(hit.transform);
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 500, hit));
  EXPECT_EQ(hit.transform->gameObject().name(), "Far");
}

}  // namespace
}  // namespace qvtest
