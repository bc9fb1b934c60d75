// Contact reporting: which pairs report what, once per overlap, to whom, and
// what removal and disabling do to it.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;
using Lines = std::vector<std::string>;

struct RuleCase {
  const char* name;
  bool aTrigger, aBody, bTrigger, bBody;
  Lines expected;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class ContactRules : public PhysicsTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ContactRules, BeginOnceToBothObjects) {
  const RuleCase& c = GetParam();
  box("A", {.position = {0, 0, 0}, .trigger = c.aTrigger, .body = c.aBody});
  box("B", {.position = {0.5f, 0, 0}, .trigger = c.bTrigger, .body = c.bBody});
  step();
  EXPECT_EQ(take(), c.expected);
  step(5);  // still overlapping: nothing new
  EXPECT_EQ(take(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactRules,
    ::testing::Values(
        RuleCase{"NoBodyNoContact", false, false, false, false, {}},
        RuleCase{"NoBodyTriggersNoContact", true, false, true, false, {}},
        RuleCase{"BodyAndSolid", false, true, false, false, {"A collision B", "B collision A"}},
        RuleCase{"SolidAndBody", false, false, false, true, {"A collision B", "B collision A"}},
        RuleCase{"BothBodies", false, true, false, true, {"A collision B", "B collision A"}},
        RuleCase{"BodyAndTrigger", false, true, true, false, {"A trigger B", "B trigger A"}},
        RuleCase{"TriggerBodyAndSolid", true, true, false, false, {"A trigger B", "B trigger A"}},
        RuleCase{"TwoTriggersOneBody", true, false, true, true, {"A trigger B", "B trigger A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BodyOnAParentCountsAndItsObjectIsToldToo) {
  box("Wall", {.position = {0, 0, 0}});
  qv::GameObject& car = engine().createObject("Car");
  car.addComponent<qv::Rigidbody>();
  car.addComponent<ContactLog>().lines = &lines;
  qv::GameObject& bumper = box("Bumper", {.position = {0.9f, 0, 0}});
  bumper.transform().setParent(&car.transform());
  step();
  EXPECT_EQ(take(), (Lines{"Wall collision Bumper", "Bumper collision Wall", "Car collision Wall"}));
  EXPECT_EQ(collider(bumper).attachedRigidbody(), car.getComponent<qv::Rigidbody>());
}

TEST_F(PhysicsTest, CollisionCarriesTheOtherSide) {
  qv::GameObject& a = box("A", {.position = {0, 0, 0}, .body = true});
  qv::GameObject& b = box("B", {.position = {0, 0, 0.8f}, .body = true});
  body(a).setVelocity({0, 0, 2});
  struct Grab : qv::Behaviour<Grab> {
    qv::Collision seen;
    void onCollisionEnter(qv::Collision& c) override { seen = c; }
  };
  Grab& g = b.addComponent<Grab>();
  step();
  ASSERT_EQ(g.seen.collider, &collider(a));
  EXPECT_EQ(g.seen.rigidbody, &body(a));
  EXPECT_EQ(&g.seen.gameObject(), &a);
  EXPECT_EQ(g.seen.relativeVelocity, (Vec3{0, 0, 2}));
  // The bounds overlap from z 0.3 (B's back) to z 0.54 (A's front after the step).
  EXPECT_NEAR(g.seen.contactPoint.z, 0.42f, 1e-3f);
  EXPECT_NEAR(g.seen.contactPoint.x, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, ReentryAfterSeparationReportsAgain) {
  qv::GameObject& car = box("Car", {.position = {0, 0, -3}, .body = true});
  box("Gate", {.position = {0, 0, 0}, .trigger = true});
  body(car).setVelocity({0, 0, 50});  // 1 unit per step
  step(8);                            // passes through: z -3 .. 5
  EXPECT_EQ(take(), (Lines{"Car trigger Gate", "Gate trigger Car"}));
  body(car).setVelocity({0, 0, -50});
  step(8);
  EXPECT_EQ(take(), (Lines{"Car trigger Gate", "Gate trigger Car"}));
}

TEST_F(PhysicsTest, InactiveOrDisabledPartsNeverTouch) {
  qv::GameObject& car = box("Car", {.position = {0, 0, 0}, .body = true});
  qv::GameObject& off = box("Off", {.position = {0.5f, 0, 0}});
  off.setActive(false);
  qv::GameObject& disabled = box("Disabled", {.position = {-0.5f, 0, 0}});
  collider(disabled).setEnabled(false);
  step(2);
  EXPECT_EQ(take(), Lines{});
  EXPECT_EQ(world->colliderCount(), 1u);
  // Enabled again while overlapping: a new contact.
  off.setActive(true);
  collider(disabled).setEnabled(true);
  step();
  EXPECT_EQ(take(), (Lines{"Car collision Off", "Off collision Car", "Car collision Disabled", "Disabled collision Car"}));
  (void)car;
}

TEST_F(PhysicsTest, DisablingForgetsThePairSoReenablingReportsAgain) {
  qv::GameObject& car = box("Car", {.position = {0, 0, 0}, .body = true});
  qv::GameObject& coin = box("Coin", {.position = {0.5f, 0, 0}, .trigger = true});
  step();
  EXPECT_EQ(take().size(), 2u);
  collider(coin).setEnabled(false);
  EXPECT_FALSE(world->touching(collider(car), collider(coin)));
  collider(coin).setEnabled(true);  // within the same frame, never stepped while off
  step();
  EXPECT_EQ(take(), (Lines{"Car trigger Coin", "Coin trigger Car"}));
}

TEST_F(PhysicsTest, RemovedColliderNoLongerTouches) {
  qv::GameObject& car = box("Car", {.position = {0, 0, -3}, .body = true});
  qv::GameObject& coin = box("Coin", {.position = {0, 0, 0}, .trigger = true});
  qv::GameObject& gate = box("Gate", {.position = {0, 0, 3}, .trigger = true});
  engine().destroy(collider(coin));
  engine().destroy(gate);
  step();  // removals take effect at the end of this frame
  EXPECT_EQ(world->colliderCount(), 1u);
  body(car).setVelocity({0, 0, 50});
  step(8);
  EXPECT_EQ(take(), Lines{});
}

TEST_F(PhysicsTest, OnlyActiveAndEnabledComponentsAreTold) {
  box("Car", {.position = {0, 0, 0}, .body = true});
  qv::GameObject& b = box("B", {.position = {0.5f, 0, 0}});
  b.getComponent<ContactLog>()->setEnabled(false);
  step();
  EXPECT_EQ(take(), Lines{"Car collision B"});
}

// Two traffic vehicles that touch both remove themselves: both are told, and
// the removal at the end of the frame leaves the world consistent.
struct SelfRemover : qv::Behaviour<SelfRemover> {
  int* told = nullptr;
  void onCollisionEnter(qv::Collision&) override {
    ++*told;
    gameObject().engine().destroy(gameObject());
  }
};

TEST_F(PhysicsTest, BothPartnersToldWhenTheyRemoveThemselves) {
  int told = 0;
  for (float x : {0.0f, 0.5f}) {
    qv::GameObject& o = box(x == 0 ? "T1" : "T2", {.position = {x, 0, 0}, .body = true});
    o.addComponent<SelfRemover>().told = &told;
  }
  step();
  EXPECT_EQ(told, 2);
  EXPECT_EQ(world->colliderCount(), 0u);
  EXPECT_EQ(world->touchingCount(), 0u);
  step(3);
  EXPECT_EQ(told, 2);
}

// A callback that switches the partner's collider off mid-delivery: the pair
// under way is still reported whole; later pairs of that collider are dropped.
struct PartnerDisabler : qv::Behaviour<PartnerDisabler> {
  void onTriggerEnter(qv::Collider& other) override {
    if (other.gameObject().name() == "Coin") other.setEnabled(false);
  }
};

TEST_F(PhysicsTest, DisablingDuringDeliveryIsSafe) {
  qv::GameObject& car = box("Car", {.position = {0, 0, 0}, .body = true});
  car.addComponent<PartnerDisabler>();
  box("Coin", {.position = {0.5f, 0, 0}, .trigger = true});
  box("Bot", {.position = {0.5f, 0, 0}, .body = true});  // created after: its pair with Coin comes later
  step();
  EXPECT_EQ(take(), (Lines{"Car trigger Coin", "Coin trigger Car", "Car collision Bot", "Bot collision Car"}));
}

// A callback that switches another object's body off: later contacts of that
// object this step carry no body, as after the step.
struct BodyDisabler : qv::Behaviour<BodyDisabler> {
  qv::Rigidbody* target = nullptr;
  std::vector<qv::Rigidbody*> seen;
  void onCollisionEnter(qv::Collision& c) override {
    seen.push_back(c.rigidbody);
    target->setEnabled(false);
  }
};

TEST_F(PhysicsTest, BodySwitchedOffDuringDeliveryIsNotReported) {
  qv::GameObject& car = box("Car", {.position = {0, 0, 0}, .body = true});
  box("Wall", {.position = {0.6f, 0, 0}});
  qv::GameObject& bot = box("Bot", {.position = {-0.6f, 0, 0}, .body = true});
  BodyDisabler& d = car.addComponent<BodyDisabler>();
  d.target = &body(bot);
  step();
  EXPECT_EQ(take(), (Lines{"Car collision Wall", "Wall collision Car", "Car collision Bot", "Bot collision Car"}));
  EXPECT_EQ(d.seen, (std::vector<qv::Rigidbody*>{nullptr, nullptr}));
}

TEST_F(PhysicsTest, OrderFollowsCreationNotPosition) {
  box("C", {.position = {0, 0, 0.2f}});
  box("B", {.position = {0, 0, 0.1f}});
  box("Car", {.position = {0, 0, 0}, .body = true});
  step();
  EXPECT_EQ(take(), (Lines{"C collision Car", "Car collision C", "B collision Car", "Car collision B"}));
}

TEST_F(PhysicsTest, InstantiatedCopiesCollideAndFreshCopiesStartUntouched) {
  qv::GameObject& tmpl = engine().createTemplate("Coin");
  tmpl.addComponent<qv::BoxCollider>().setIsTrigger(true);
  tmpl.addComponent<ContactLog>().lines = &lines;
  box("Car", {.position = {0, 0, 0}, .body = true});
  engine().instantiate(tmpl, {0, 0, 0.5f}, {});
  EXPECT_EQ(world->colliderCount(), 2u);  // the template itself never registers
  step();
  EXPECT_EQ(take(), (Lines{"Car trigger Coin", "Coin trigger Car"}));
}

// A long run down the road: every gate is passed once, whatever its place in the sweep.
TEST_F(PhysicsTest, LongRoadEachGateOnce) {
  qv::GameObject& car = box("Car", {.position = {0, 0, -10}, .size = {2, 1, 4}, .body = true});
  for (int i = 0; i < 100; ++i)
    box("G" + std::to_string(i), {.position = {(i % 5) * 0.6f - 1.2f, 0, i * 20.0f}, .trigger = true});
  body(car).setVelocity({0, 0, 400});  // 8 units per step; 4 + 1 wide overlap window
  step(260);
  std::vector<std::string> got = take();
  ASSERT_EQ(got.size(), 200u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(got[2 * i], "Car trigger G" + std::to_string(i));
}

TEST_F(PhysicsTest, PausedTimeRunsNoStep) {
  qv::GameObject& car = box("Car", {.position = {0, 0, -3}, .body = true});
  box("Gate", {.position = {0, 0, 0}, .trigger = true});
  body(car).setVelocity({0, 0, 50});
  engine().setTimeScale(0);
  step(10);
  EXPECT_EQ(car.transform().position(), (Vec3{0, 0, -3}));
  EXPECT_EQ(take(), Lines{});
}

}  // namespace
}  // namespace qvtest
