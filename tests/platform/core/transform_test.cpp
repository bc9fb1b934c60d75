// Rotation conventions and the maths of transforms in a hierarchy.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"

namespace {

::testing::AssertionResult near(qv::Vec3 got, qv::Vec3 want, float eps = 1e-4f) {
  // A NaN in either vector makes the distance NaN, which compares false and so counts as a
  // failure.
  if (qv::distance(got, want) < eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

::testing::AssertionResult sameRotation(qv::Quat a, qv::Quat b) {
  // A quaternion and its negative are the same rotation, so comparing components would reject
  // equal turns. Two rotations that send all three axes to the same places are equal.
  for (qv::Vec3 v : {qv::Vec3{1, 0, 0}, qv::Vec3{0, 1, 0}, qv::Vec3{0, 0, 1}}) {
    auto r = near(a * v, b * v);
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

// One turn and where it sends a unit vector. The axes are +x right, +y up and +z forward.
struct TurnCase {
  const char* name;
  qv::Vec3 euler;  // pitch (x), yaw (y), roll (z) in degrees
  qv::Vec3 from, to;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class EulerConventions : public ::testing::TestWithParam<TurnCase> {};

TEST_P(EulerConventions, TurnAxesAsDocumented) {
  const TurnCase& c = GetParam();
  EXPECT_TRUE(near(qv::Quat::euler(c.euler) * c.from, c.to));
}

// SmallYaw pins the unit and the scale of the angle: sin 30 = 0.5 and cos 30 = 0.866. The two
// Order rows pin the order of the turns: with yaw first and roll last, +x would go to -z, +y and
// then -x, not back to +x.
INSTANTIATE_TEST_SUITE_P(
    All, EulerConventions,
    ::testing::Values(TurnCase{"YawTurnsForwardToRight", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                      TurnCase{"YawTurnsRightToBack", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                      TurnCase{"NegativeYawTurnsForwardToLeft", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
                      TurnCase{"RollTurnsRightToUp", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                      TurnCase{"PitchTurnsForwardToDown", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                      TurnCase{"SmallYaw", {0, 30, 0}, {0, 0, 1}, {0.5f, 0, 0.8660254f}},
                      // Roll first, then pitch, then yaw: +x -> +y -> +z -> +x.
                      TurnCase{"OrderRightStaysRight", {90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
                      // +z: roll keeps it, pitch sends it down, yaw keeps down.
                      TurnCase{"OrderForwardGoesDown", {90, 90, 90}, {0, 0, 1}, {0, -1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

class EulerRoundTrip : public ::testing::TestWithParam<qv::Vec3> {};

TEST_P(EulerRoundTrip, AnglesComeBackInZeroTo360) {
  const qv::Vec3 e = GetParam();
  // The angles need not be the ones put in, since several triples can describe one rotation; 120,
  // 10, 10 is the same turn as 60, 190, 190.
  const qv::Vec3 back = qv::Quat::euler(e).eulerAngles();
  for (float a : {back.x, back.y, back.z}) {
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
  }
  // This holds for all cases, also at a pitch of 90 or -90, where yaw and roll turn about the same
  // axis and only their combination is fixed.
  EXPECT_TRUE(sameRotation(qv::Quat::euler(back), qv::Quat::euler(e)));
  // fmod keeps the sign of its argument, so 360 is added before a second fmod: -10 becomes 350,
  // while 0 becomes 360 and then 0 again.
  auto wrap = [](float d) { return std::fmod(std::fmod(d, 360.0f) + 360.0f, 360.0f); };
  if (e.x > -90 && e.x < 90) {  // off the poles and pitch in range: the same numbers
    EXPECT_NEAR(back.x, wrap(e.x), 1e-2f);
    EXPECT_NEAR(back.y, wrap(e.y), 1e-2f);
    EXPECT_NEAR(back.z, wrap(e.z), 1e-2f);
  }
}

INSTANTIATE_TEST_SUITE_P(All, EulerRoundTrip,
                         ::testing::Values(qv::Vec3{0, 0, 0}, qv::Vec3{10, 20, 30}, qv::Vec3{-10, -20, -30},
                                           qv::Vec3{0, 180, 0}, qv::Vec3{45, 270, 350}, qv::Vec3{0, 0, 180},
                                           qv::Vec3{89, 10, 5}, qv::Vec3{90, 30, 0}, qv::Vec3{-90, 30, 0},
                                           qv::Vec3{90, 30, 40}, qv::Vec3{120, 10, 10}));

// A child one unit ahead of a parent that is moved, turned and scaled, so a step left out or done
// in the wrong order gives another world position.
class Hierarchy : public ::testing::Test {
 protected:
  // Must stay above the two references, which are initialised through it in the order of
  // declaration.
  qv::Engine e;
  qv::GameObject& parent = e.createObject("Parent");
  qv::GameObject& child = e.createObject("Child");
  void SetUp() override {
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    // With false the child keeps its local values. Keeping the world pose instead would give it a
    // local scale of 0.5 and a turn of -90 to cancel the parent's.
    child.transform().setParent(&parent.transform(), false);
    child.transform().setLocalPosition({0, 0, 1});
  }
};

TEST_F(Hierarchy, WorldPoseComposesParentScaleRotationAndPosition) {
  // Scale makes (0, 0, 1) into (0, 0, 2), the yaw of 90 turns that to (2, 0, 0), and the parent's
  // position brings it to 12.
  EXPECT_TRUE(near(child.transform().position(), {12, 0, 0}));
  child.transform().setLocalEulerAngles({0, 0, 90});
  // The parent's rotation stands on the left, so the child's own turn is applied first.
  EXPECT_TRUE(sameRotation(child.transform().rotation(), qv::Quat::euler(0, 90, 0) * qv::Quat::euler(0, 0, 90)));
  // A roll turns about the forward axis itself, so forward still follows only the parent's yaw.
  EXPECT_TRUE(near(child.transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(near(child.transform().lossyScale(), {2, 2, 2}));
}

TEST_F(Hierarchy, SettingWorldValuesSolvesForLocalOnes) {
  // The way back undoes the parent in reverse order: less its position this is (0, 4, -6), turned
  // back (6, 4, 0), and divided by the scale (3, 2, 0).
  child.transform().setPosition({10, 4, -6});
  EXPECT_TRUE(near(child.transform().position(), {10, 4, -6}));
  EXPECT_TRUE(near(child.transform().localPosition(), {3, 2, 0}));  // (-6 along x / 2 turned back, 4 / 2 up)
  const qv::Quat want = qv::Quat::euler(0, 45, 0);
  child.transform().setRotation(want);
  EXPECT_TRUE(sameRotation(child.transform().rotation(), want));
  // The parent already yaws by 90, so the local part is 45 - 90 = -45.
  EXPECT_TRUE(sameRotation(child.transform().localRotation(), qv::Quat::euler(0, -45, 0)));
}

TEST_F(Hierarchy, PointsMapBothWays) {
  const qv::Vec3 p{1, 2, 3};
  EXPECT_TRUE(near(child.transform().inverseTransformPoint(child.transform().transformPoint(p)), p));
  // The round trip above would also pass if both directions shared a mistake, so one point is
  // checked against a known place.
  EXPECT_TRUE(near(parent.transform().transformPoint({0, 0, 1}), {12, 0, 0}));
}

TEST_F(Hierarchy, ReparentingKeepsTheWorldPoseUnlessTold) {
  // Gives the child a turn of its own, so that its world rotation is not simply its parent's.
  child.transform().setLocalEulerAngles({0, 0, 30});
  const qv::Vec3 wp = child.transform().position();
  const qv::Quat wr = child.transform().rotation();
  child.transform().setParent(nullptr);
  EXPECT_TRUE(near(child.transform().position(), wp));
  EXPECT_TRUE(sameRotation(child.transform().rotation(), wr));
  // With the parent gone, its factor of 2 has to move into the child's own scale.
  EXPECT_TRUE(near(child.transform().lossyScale(), {2, 2, 2}));
  EXPECT_EQ(parent.transform().childCount(), 0u);

  // Coming back must take that factor out again, or the world scale would be 4.
  child.transform().setParent(&parent.transform());
  EXPECT_TRUE(near(child.transform().position(), wp));
  EXPECT_TRUE(near(child.transform().lossyScale(), {2, 2, 2}));

  // This time the local numbers stay, so the child jumps in the world: for an object without a
  // parent, local and world position are the same.
  child.transform().setParent(nullptr, false);
  EXPECT_TRUE(near(child.transform().position(), child.transform().localPosition()));
}

TEST_F(Hierarchy, ReparentingUnderADescendantIsRefused) {
  // Accepting this would close a ring, and a walk up the parents would never end. Both links must
  // stay as they were.
  parent.transform().setParent(&child.transform());
  EXPECT_EQ(parent.transform().parent(), nullptr);
  EXPECT_EQ(child.transform().parent(), &parent.transform());
}

TEST_F(Hierarchy, TranslateAndRotateInOwnOrWorldAxes) {
  qv::Transform& t = parent.transform();
  t.translate({0, 0, 1});  // own forward is world +x
  // The step is turned by the object's rotation but not scaled: one unit leads to 11, where
  // transformPoint above reaches 12.
  EXPECT_TRUE(near(t.position(), {11, 0, 0}));
  t.translate({0, 0, 1}, qv::Space::World);
  EXPECT_TRUE(near(t.position(), {11, 0, 1}));

  t.setRotation(qv::Quat::euler(0, 0, 90));  // own x is world +y
  t.rotate({10, 0, 0});                       // about own x
  // A turn about an own axis is multiplied on the right, one about a world axis on the left. The
  // same start with both forms shows that they are not mixed up.
  EXPECT_TRUE(sameRotation(t.rotation(), qv::Quat::euler(0, 0, 90) * qv::Quat::euler(10, 0, 0)));
  t.setRotation(qv::Quat::euler(0, 0, 90));
  t.rotate({10, 0, 0}, qv::Space::World);  // about world x
  EXPECT_TRUE(sameRotation(t.rotation(), qv::Quat::euler(10, 0, 0) * qv::Quat::euler(0, 0, 90)));
}

TEST_F(Hierarchy, ChildLookupByPath) {
  qv::GameObject& label = e.createObject("Label");
  label.transform().setParent(&child.transform());
  EXPECT_EQ(parent.transform().find("Child"), &child.transform());
  EXPECT_EQ(parent.transform().find("Child/Label"), &label.transform());
  EXPECT_EQ(parent.transform().find("Child/Nope"), nullptr);
  EXPECT_EQ(parent.transform().find("Label"), nullptr);  // children only, not grandchildren
  // The root is found by climbing through all parents, here two levels from the label.
  EXPECT_EQ(&label.transform().root(), &parent.transform());
}

// The world pose, renderer bounds and collider box are kept between changes:
// after any change above or on an object they must be what a hierarchy that was
// never read gives, to the bit.
struct Chain {
  // The engine comes first because the references below are initialised through it, and the two
  // components need leaf.
  qv::Engine e;
  qv::GameObject& top = e.createObject("Top");
  qv::GameObject& mid = e.createObject("Mid");
  qv::GameObject& leaf = e.createObject("Leaf");
  qv::Renderer& renderer = leaf.addComponent<qv::Renderer>();
  qv::BoxCollider& box = leaf.addComponent<qv::BoxCollider>();
  // Three levels with turns and an uneven scale, so that a change at any level shows in what is
  // read from the leaf.
  Chain() {
    top.transform().setPosition({5, 1, -3});
    top.transform().setEulerAngles({0, 30, 0});
    mid.transform().setParent(&top.transform(), false);
    mid.transform().setLocalPosition({0, 2, 4});
    mid.transform().setLocalScale({2, 1, 3});
    leaf.transform().setParent(&mid.transform(), false);
    leaf.transform().setLocalPosition({1, 0, 1});
    leaf.transform().setLocalEulerAngles({10, 0, 20});
    box.setCenter({0, 0.5f, 0});
  }
  struct Seen {
    qv::Vec3 position, scale, boxCenter, boundsCenter, boundsExtents;
    qv::Quat rotation;
  };
  // Besides returning the values, a call makes the leaf, its box and its renderer work them out,
  // so there is something kept that a later change could leave stale.
  Seen read() {
    const qv::OrientedBox b = box.worldBox();
    const qv::Bounds r = renderer.bounds();
    // Filled by position: the order must follow the fields of Seen, and as five of them are Vec3,
    // the compiler would not notice a swap.
    return {leaf.transform().position(), leaf.transform().lossyScale(), b.center, r.center, r.extents,
            leaf.transform().rotation()};
  }
};

// Uses == without a tolerance, because a kept value that is slightly out of date is just what the
// test looks for.
bool sameBits(const Chain::Seen& a, const Chain::Seen& b) {
  auto v = [](qv::Vec3 x, qv::Vec3 y) { return x.x == y.x && x.y == y.y && x.z == y.z; };
  return v(a.position, b.position) && v(a.scale, b.scale) && v(a.boxCenter, b.boxCenter) &&
         v(a.boundsCenter, b.boundsCenter) && v(a.boundsExtents, b.boundsExtents) && a.rotation.x == b.rotation.x &&
         a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w;
}

// A plain function pointer, so the lambdas cannot capture anything and work only on the chain they
// are given. That lets the same change run on both chains.
struct PoseChange {
  const char* name;
  void (*apply)(Chain&);
};
void PrintTo(const PoseChange& c, std::ostream* os) { *os << c.name; }

class KeptWorldPose : public ::testing::TestWithParam<PoseChange> {};

TEST_P(KeptWorldPose, FollowsEveryChange) {
  // Both chains get the same two changes. Only kept is read before and between them, so a
  // difference at the end comes from a value that was not refreshed.
  Chain kept, fresh;
  (void)kept.read();
  GetParam().apply(kept);
  (void)kept.top.transform().position();  // a read above only, then a second change
  // The read between the changes touched only top, so mid and leaf may still be waiting for their
  // refresh when this change arrives, and it must reach them all the same.
  GetParam().apply(kept);
  GetParam().apply(fresh);
  GetParam().apply(fresh);
  EXPECT_TRUE(sameBits(kept.read(), fresh.read()));
}

// Most changes build on the current value, so the second run matters too: MidScales takes the
// scale from (2, 1, 3) to (3, 1.5, 4.5) and then to (4.5, 2.25, 6.75).
INSTANTIATE_TEST_SUITE_P(
    All, KeptWorldPose,
    ::testing::Values(
        PoseChange{"TopMoves",
                   [](Chain& c) {
                     // The change is made two levels above the leaf, so it has to pass through
                     // mid, which was not touched itself.
                     c.top.transform().translate({1, 0, 2});
                   }},
        PoseChange{"TopTurns",
                   [](Chain& c) {
                     c.top.transform().rotate({0, 15, 0});
                   }},
        PoseChange{"MidScales",
                   [](Chain& c) { c.mid.transform().setLocalScale(c.mid.transform().localScale() * 1.5f); }},
        PoseChange{"LeafTurnsInWorld",
                   [](Chain& c) {
                     // A turn about a world axis depends on the leaf's world rotation, so a stale
                     // rotation above it would end up in its local one.
                     c.leaf.transform().rotate({5, 0, 0}, qv::Space::World);
                   }},
        PoseChange{"LeafMovesUnderTop", [](Chain& c) { c.leaf.transform().setParent(&c.top.transform()); }},
        PoseChange{"MidLeavesTop", [](Chain& c) { c.mid.transform().setParent(nullptr, false); }},
        PoseChange{"BoxGrows", [](Chain& c) { c.box.setSize(c.box.size() * 2.0f); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
