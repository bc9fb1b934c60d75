// Rigidbody motion: velocity times step on unfrozen axes, nothing else.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;

// A step lasts 0.02 s, so velocity (10, 20, 30) adds (0.2, 0.4, 0.6): an unfrozen x goes from 1 to
// 1.2, a frozen one stays at 1.
struct FreezeCase {
  const char* name;
  std::uint32_t flags;
  Vec3 expected;  // from (1, 2, 3) after one step at velocity (10, 20, 30)
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes, so it has to live in the namespace of FreezeCase.
void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }

class FreezePosition : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// The velocity keeps its frozen components; only the resulting position shows whether an axis was
// held.
TEST_P(FreezePosition, FrozenAxesKeepTheirValue) {
  qv::GameObject& o = box("Car", {.position = {1, 2, 3}, .body = true});
  body(o).setConstraints(GetParam().flags);
  body(o).setVelocity({10, 20, 30});
  step();
  const Vec3 p = o.transform().position();
  EXPECT_FLOAT_EQ(p.x, GetParam().expected.x);
  EXPECT_FLOAT_EQ(p.y, GetParam().expected.y);
  EXPECT_FLOAT_EQ(p.z, GetParam().expected.z);
}

INSTANTIATE_TEST_SUITE_P(Table, FreezePosition,
                         ::testing::Values(FreezeCase{"None", qv::kFreezeNone, {1.2f, 2.4f, 3.6f}},
                                           FreezeCase{"X", qv::kFreezePositionX, {1, 2.4f, 3.6f}},
                                           FreezeCase{"Y", qv::kFreezePositionY, {1.2f, 2, 3.6f}},
                                           FreezeCase{"Z", qv::kFreezePositionZ, {1.2f, 2.4f, 3}},
                                           FreezeCase{"XZ", qv::kFreezePositionX | qv::kFreezePositionZ, {1, 2.4f, 3}},
                                           FreezeCase{"RotationOnly", qv::kFreezeRotation, {1.2f, 2.4f, 3.6f}},
                                           FreezeCase{"All", qv::kFreezeAll, {1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FrozenRotationAxisIgnoresThatSpin) {
  qv::GameObject& o = box("Car", {.body = true});
  body(o).setAngularVelocity({0, qv::kPi, 0});  // half a turn per second about y
  // Locks x and z but leaves y free, so the spin about y must run on unhindered.
  body(o).setConstraints(qv::kFreezeRotationX | qv::kFreezeRotationZ);
  // 25 steps are half a second, and half a turn per second makes that 90 degrees.
  step(25);
  EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3f);
  body(o).freezeAll();
  // The same time again would reach 180 degrees if y were still free.
  step(25);
  EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(body(o).constraints(), qv::kFreezeAll);
}

TEST_F(PhysicsTest, KinematicAndGravity) {
  // The three boxes stand 10 units apart so that no contact plays a part.
  qv::GameObject& kin = box("Kin", {.position = {0, 5, 0}, .body = true});
  body(kin).setIsKinematic(true);
  body(kin).setVelocity({0, 0, 10});
  qv::GameObject& still = box("Still", {.position = {10, 5, 0}, .body = true});
  qv::GameObject& falling = box("Falling", {.position = {20, 5, 0}, .body = true});
  body(falling).setUseGravity(true);
  EXPECT_FALSE(body(still).useGravity());  // the game drives velocities itself
  // 50 steps make one second, in which the kinematic box would reach z 10 if its velocity counted.
  step(50);
  EXPECT_EQ(kin.transform().position(), (Vec3{0, 5, 0}));
  EXPECT_EQ(still.transform().position(), (Vec3{10, 5, 0}));
  // The bound allows either order of integration: updating velocity first ends near y 0.0, moving
  // first near 0.19.
  EXPECT_LT(falling.transform().position().y, 0.5f);  // about 5 units in one second
  EXPECT_NEAR(body(falling).velocity().y, -9.81f, 1e-3f);
}

TEST_F(PhysicsTest, PoseSettersMoveTheTransformInWorldSpace) {
  qv::GameObject& parent = engine().createObject("Parent");
  parent.transform().setPosition({100, 0, 0});
  // Turned and shifted, so local and world values differ clearly; a setter that wrote local values
  // would miss the positions expected below.
  parent.transform().setEulerAngles({0, 90, 0});
  qv::GameObject& o = box("Car", {.body = true});
  o.transform().setParent(&parent.transform());
  body(o).setPosition({3, 0, 7});
  body(o).setRotation(qv::Quat::euler(0, 30, 0));
  EXPECT_NEAR(o.transform().position().x, 3, 1e-4f);
  EXPECT_NEAR(o.transform().position().z, 7, 1e-4f);
  EXPECT_NEAR(body(o).rotation().eulerAngles().y, 30, 1e-3f);
  // A body under a turned parent still moves along world axes.
  body(o).setVelocity({0, 0, 50});
  step();
  EXPECT_NEAR(o.transform().position().x, 3, 1e-4f);
  // 50 units per second for one step adds 1 to z. Along the parent's axes the move would have gone
  // into x instead.
  EXPECT_NEAR(o.transform().position().z, 8, 1e-4f);
}

TEST_F(PhysicsTest, DisabledOrRemovedBodyStopsMoving) {
  qv::GameObject& o = box("Car", {.body = true});
  body(o).setVelocity({0, 0, 50});
  step();
  // The first step moved the box to z 1; while disabled it must stay there and drop out of the
  // body count.
  body(o).setEnabled(false);
  step();
  EXPECT_FLOAT_EQ(o.transform().position().z, 1.0f);
  EXPECT_EQ(world->bodyCount(), 0u);
  // The velocity survives being disabled, so the one remaining move again adds 1 unit and ends at
  // z 2.
  body(o).setEnabled(true);
  engine().destroy(body(o));
  step(3);  // moves in the frame of the removal, then no more
  EXPECT_FLOAT_EQ(o.transform().position().z, 2.0f);
  EXPECT_EQ(o.getComponent<qv::Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace qvtest
