// The leapfrogging road blocks, scenery that leaves when out of view, the random turn of
// scenery, and the texture sliders.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "run/destroyer.h"
#include "run/player_car_control.h"
#include "run/road_generator.h"
#include "run/rock_rotate.h"
#include "run/scroll_uv.h"
#include "run/uvscro.h"
#include "run_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;

// Checks two road blocks that overtake each other as the player enters them, scenery that turns or
// removes itself, and texture offsets that slide with time. RoadTest moves a probe in and out of
// the blocks in place of driving; its builder runs again on a reload and points a, b and probe at
// the new objects. The scenery tests build a small scene apiece. Road timing counts 0.02 s physics
// steps, scenery timing frames of 1/60 s. A moved block is expected to shift by twice kBlock,
// 5565.814.
constexpr float kBlock = 2782.907f;

class RoadTest : public RunTest {
 protected:
  void SetUp() override { build(); }
  void build() {
    load([this](qv::Engine& e) {
      auto block = [&](const char* name, float z) -> qv::GameObject& {
        qv::GameObject& o = e.createObject(name);
        o.transform().setPosition({0, 0, z});
        auto& box = o.addComponent<qv::BoxCollider>();
        box.setIsTrigger(true);
        box.setSize({60, 10, kBlock});
        // Centring the box half a length forward makes a block cover z to z + kBlock, so blocks
        // placed at 0 and kBlock meet without a gap.
        box.setCenter({0, 0, kBlock / 2});
        o.addComponent<RoadGenerator>();
        return o;
      };
      a = &block("roadA", 0);
      b = &block("roadB", kBlock);
      // Linked once both exist, since a block moves its partner and not itself.
      a->getComponent<RoadGenerator>()->otherRoadBlock = b;
      b->getComponent<RoadGenerator>()->otherRoadBlock = a;
      probe = &e.createObject("Probe");
      probe->setTag("Player");
      probe->addComponent<qv::Rigidbody>();
      probe->addComponent<qv::BoxCollider>().setSize({2, 2, 4});
      probe->transform().setPosition({0, 0, -100});  // off the road: touches neither block
    });
  }
  // Places the vehicle stand-in inside a block for one physics step, then back off the road.
  void driveInto(float z) {
    probe->transform().setPosition({0, 0, z});
    steps();
    // Leaving ends the overlap, so the next call counts as a new entry. A visit therefore costs
    // two steps, 0.04 s.
    probe->transform().setPosition({0, 0, -100});
    steps();
  }
  RoadGenerator& gen(qv::GameObject* o) { return *o->getComponent<RoadGenerator>(); }

  qv::GameObject *a = nullptr, *b = nullptr, *probe = nullptr;
};

TEST_F(RoadTest, EnteringABlockSendsTheOtherAheadOnceWithinFourSeconds) {
  steps();
  EXPECT_EQ(h.settings().getInt("valname", 0), 3);
  driveInto(100);  // into A: B is sent ahead
  // B goes from 2782.907 to 8348.721, two lengths on from where it stood.
  EXPECT_NEAR(b->transform().position().z, kBlock + 5565.814f, 1e-2f);
  // The name uses the counter before it is raised: 1 gives "road1", then the counter becomes 2.
  EXPECT_EQ(b->name(), "road1");
  EXPECT_EQ(RoadGenerator::roadBlockCount, 2);
  EXPECT_TRUE(gen(a).justOnce);
  driveInto(200);  // again within 4 s: ignored
  EXPECT_NEAR(b->transform().position().z, kBlock + 5565.814f, 1e-2f);
  // The latch was set three steps earlier, so 203 steps, 4.06 s, have passed when it is checked.
  steps(200);  // re-armed after 4 s
  EXPECT_FALSE(gen(a).justOnce);
  driveInto(300);
  // Shifts add up from the current position: 2782.907 + 11131.628 = 13914.535.
  EXPECT_NEAR(b->transform().position().z, kBlock + 2 * 5565.814f, 1e-1f);
  EXPECT_EQ(b->name(), "road2");
  EXPECT_EQ(a->transform().position().z, 0) << "a block never moves itself";
}

TEST_F(RoadTest, OnlyThePlayerMovesTheBlocks) {
  probe->setTag("trafficCar traffic");
  driveInto(100);
  EXPECT_EQ(b->transform().position().z, kBlock);
  // Traffic must not set the latch either, or it would use up the player's entry.
  EXPECT_FALSE(gen(a).justOnce);
}

TEST_F(RoadTest, ABlockDisarmedAtTheCrashStaysDisarmed) {
  driveInto(100);
  ASSERT_TRUE(gen(a).justOnce);
  playerCarControl::gameEnded.raise(nullptr, nullptr);
  // Eight seconds is twice the re-arm time, so a re-arm still pending after the crash would show.
  steps(400);
  EXPECT_TRUE(gen(a).justOnce);
  EXPECT_FALSE(gen(b).justOnce);
}

TEST_F(RoadTest, TheBlockCounterCarriesOverToTheNextRun) {
  driveInto(100);
  // The counter is static and survives the load, while positions and latches start afresh.
  engine().loadScene("highWayGameplay");
  steps();
  // The reload built fresh blocks (the scene builder points the fixture at them).
  driveInto(100);
  EXPECT_EQ(b->name(), "road2");
}

class SceneryTest : public RunTest {};

TEST_F(SceneryTest, DestroyerGoesWhenOutOfViewButNotBeforeItWasSeen) {
  qv::GameObject *seen = nullptr, *never = nullptr;
  load([&](qv::Engine& e) {
    mainCamera(e, false);
    // Iterating over the addresses lets the loop assign the outer pointers.
    for (auto** o : {&seen, &never}) {
      *o = &e.createObject("Tree");
      visible(**o);
      (*o)->addComponent<Destroyer>();
    }
    seen->transform().setPosition({0, 0, 100});
    never->transform().setPosition({0, 0, -500});
  });
  qv::Ref<qv::GameObject> s(seen), n(never);
  // These frames let the tree in view be seen first; without that, leaving the view would not
  // remove it.
  frames(3);
  EXPECT_TRUE(s);
  seen->transform().setPosition({0, 0, -500});
  frames();
  EXPECT_FALSE(s) << "removed in the frame it left the view";
  frames(60);
  EXPECT_TRUE(n);
}

TEST_F(SceneryTest, RockRotateTurnsByTensAndLeaves) {
  std::vector<qv::GameObject*> rocks;
  load([&](qv::Engine& e) {
    for (int i = 0; i < 40; ++i) {
      qv::GameObject& r = e.createObject("Rock");
      r.addComponent<rockRotate>();
      rocks.push_back(&r);
    }
  });
  frames();
  std::set<int> angles;
  for (auto* r : rocks) {
    // The component removes itself after turning the rock; the rock stays.
    EXPECT_EQ(r->getComponent<rockRotate>(), nullptr);
    float yaw = r->transform().eulerAngles().y;
    int tens = static_cast<int>(std::lround(yaw / 10));
    EXPECT_NEAR(yaw, tens * 10.0f, 1e-2f);
    // A yaw just under 360 rounds to 36 tens, which the remainder folds onto 0.
    angles.insert(tens % 36);
  }
  EXPECT_GT(angles.size(), 10u) << "the turn is drawn, not fixed";
}

TEST_F(SceneryTest, ScrollUvSlidesInGameTime) {
  qv::Renderer* road = nullptr;
  scrollUv* slider = nullptr;
  load([&](qv::Engine& e) {
    qv::GameObject& o = e.createObject("RoadSurface");
    road = &visible(o);
    slider = &o.addComponent<scrollUv>();
    slider->uvAnimationRate = {0, -2};
  });
  frames(30);
  // Thirty frames are 0.5 s, and -2 * 0.5 = -1. The 15 frames after the pause add another -0.5.
  EXPECT_NEAR(road->material().getTextureOffset("_MainTex").y, -1.0f, 1e-4f);
  engine().setTimeScale(0);
  frames(30);
  EXPECT_NEAR(road->material().getTextureOffset("_MainTex").y, -1.0f, 1e-4f);
  engine().setTimeScale(1);
  frames(15);
  EXPECT_NEAR(road->material().getTextureOffset("_MainTex").y, -1.5f, 1e-4f);
}

TEST_F(SceneryTest, ScrollUvPrefersItsOwnMaterialAndProperty) {
  qv::Renderer* road = nullptr;
  scrollUv* slider = nullptr;
  auto own = std::make_shared<qv::Material>("lines");
  load([&](qv::Engine& e) {
    qv::GameObject& o = e.createObject("RoadSurface");
    road = &visible(o);
    slider = &o.addComponent<scrollUv>();
    slider->mat = own;
    slider->textureName = "_DetailTex";
  });
  frames(60);
  // The default rate moves x by 1 per second, so 60 frames give 1.
  EXPECT_NEAR(own->getTextureOffset("_DetailTex").x, 1.0f, 1e-4f);
  EXPECT_EQ(road->material().getTextureOffset("_MainTex"), (qv::Vec2{0, 0}));
}

TEST_F(SceneryTest, UvscroAdvancesWhileHiddenAndTheSecondWriteWins) {
  qv::Renderer* r = nullptr;
  uvscro* s = nullptr;
  load([&](qv::Engine& e) {
    qv::GameObject& o = e.createObject("Water");
    r = &visible(o);
    r->setMaterial(qv::Material("second"), 1);
    s = &o.addComponent<uvscro>();
    s->materialIndex = 1;
    s->uvAnimationRate = {1, 0};
    s->uvAnimationRate2 = {0, 3};
  });
  frames(30);
  EXPECT_EQ(r->materialAt(1)->getTextureOffset("_MainTex"), s->uvOffset2) << "the second write wins";
  EXPECT_NEAR(s->uvOffset2.y, 1.5f, 1e-4f);
  EXPECT_EQ(r->material().getTextureOffset("_MainTex"), (qv::Vec2{0, 0})) << "other materials untouched";

  // While hidden, the offsets keep growing but are not written. On return the texture jumps to the
  // full elapsed time: 61 frames at 3 per second give 3.05.
  r->setEnabled(false);
  qv::Vec2 shown = r->materialAt(1)->getTextureOffset("_MainTex");
  frames(30);
  EXPECT_EQ(r->materialAt(1)->getTextureOffset("_MainTex"), shown);
  EXPECT_NEAR(s->uvOffset.x, 1.0f, 1e-4f);
  r->setEnabled(true);
  frames();
  EXPECT_NEAR(r->materialAt(1)->getTextureOffset("_MainTex").y, 3.0f + 3.0f / 60, 1e-4f);

  // With separate properties the second write no longer covers the first, so both offsets can be
  // read back.
  s->textureName2 = "_BumpMap";
  frames();
  EXPECT_NEAR(r->materialAt(1)->getTextureOffset("_MainTex").x, s->uvOffset.x, 1e-6f);
  EXPECT_NEAR(r->materialAt(1)->getTextureOffset("_BumpMap").y, s->uvOffset2.y, 1e-6f);
}

}  // namespace
}  // namespace qvtest
