// The chase camera (follow along the road only, drift after the run) and the tilt hint
// (shown on the first three runs, grows in, leaves after 3 s).
#include <gtest/gtest.h>

#include <cmath>

#include "run/car_camera.h"
#include "run/game_play_controller.h"
#include "run/tilt_tuto.h"
#include "run_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;

// The vehicle starts at z = 500 and the camera offset is (1, 12, -32), so each axis has its own
// number and a mixed-up axis shows.
class ChaseCameraTest : public RunTest {
 protected:
  void SetUp() override {
    load([this](qv::Engine& e) {
      cam = &mainCamera(e);
      cam->getComponent<carCamera>()->offset = {1, 12, -32};
      car = &vehicle(e, {.carSpeed = 60, .position = {0, 0, 500}});
    });
  }
  Vec3 at() { return cam->transform().position(); }
  qv::GameObject* cam = nullptr;
  qv::GameObject* car = nullptr;
};

TEST_F(ChaseCameraTest, FollowsAlongTheRoadOnly) {
  EXPECT_EQ(cam->getComponent<carCamera>()->targetTrans.get(), &car->transform()) << "the vehicle claims it";
  input().setAcceleration({1, 0, -1});
  frames(120);
  // The steering must really have moved the vehicle sideways; otherwise an unchanged camera x
  // would prove nothing.
  ASSERT_GT(car->transform().position().x, 3);
  EXPECT_FLOAT_EQ(at().x, 1);
  EXPECT_FLOAT_EQ(at().y, 12);
  EXPECT_FLOAT_EQ(at().z, car->transform().position().z - 32);
}

TEST_F(ChaseCameraTest, DriftsForwardForAFewTenthsAfterTheEnd) {
  // A pitch of 10 degrees gives the forward axis a downward part, so a drift along world z would
  // fail the check on y.
  cam->transform().setEulerAngles({10, 0, 0});
  frames(10);
  Vec3 from = at();
  GamePlayController::isGameEnded = true;
  frames(60);
  Vec3 moved = at() - from;
  // 0.2 units a frame for 0.4 s at 60 frames a second, along the camera's own forward axis.
  EXPECT_NEAR(moved.length(), 4.8f, 0.21f);
  EXPECT_NEAR(moved.y, -moved.length() * std::sin(10 * qv::kDeg2Rad), 1e-3f);
  // The drift takes 24 frames and 60 have passed, so from here the camera must stand exactly
  // still.
  Vec3 still = at();
  frames(60);
  EXPECT_EQ(at(), still);
}

TEST_F(ChaseCameraTest, LosingTheTargetAlsoStopsTheFollow) {
  frames(10);
  engine().destroy(*car);
  frames();  // the removal takes effect at the end of this frame
  // Measured after the removal frame, because the camera can still follow the vehicle during it
  // and that step would add to the 4.8 units of drift.
  Vec3 from = at();
  frames(60);
  EXPECT_NEAR((at() - from).length(), 4.8f, 0.21f);
}

struct HintCase {
  const char* name;
  int stored;  // < 0: absent
  bool shown;
  int after;
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class TiltHintTest : public RunTest {
 protected:
  // The count is stored before the load because the hint acts before the first frame: its
  // description already has scale zero when start returns. A negative value leaves the key absent.
  void start(int stored) {
    if (stored >= 0) h.settings().setInt("tiltPlayTimes", stored);
    load([this](qv::Engine& e) {
      tut = &e.createObject("TutParent");
      hint = &e.createObject("TiltHint");
      hint->transform().setParent(&tut->transform(), false);
      // Half size, so that the later check for a scale of 1 shows that the hint sets it itself.
      hint->transform().setLocalScale({0.5f, 0.5f, 0.5f});
      description = &child(e, *hint, "Description");
      description->transform().setLocalScale({2, 2, 2});
      hint->addComponent<TiltTuto>().description = description;
    });
  }
  Vec3 grown() { return description->transform().localScale(); }
  qv::GameObject *tut = nullptr, *hint = nullptr, *description = nullptr;
};

class TiltHintShowings : public TiltHintTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(TiltHintShowings, ShownOnTheFirstThreeRunsOnly) {
  const HintCase& c = GetParam();
  start(c.stored);
  // The reference turns false once the object is destroyed, while the plain pointer would dangle.
  qv::Ref<qv::GameObject> ref(hint);
  frames();
  EXPECT_EQ(static_cast<bool>(ref), c.shown);
  EXPECT_EQ(h.settings().getInt("tiltPlayTimes", -1), c.after);
  if (c.shown) {
    EXPECT_EQ(hint->transform().localScale(), (Vec3{1, 1, 1}));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TiltHintShowings,
                         ::testing::Values(HintCase{"FirstEver", -1, true, 1}, HintCase{"Second", 1, true, 2},
                                           HintCase{"Third", 2, true, 3}, HintCase{"Fourth", 3, false, 3},
                                           HintCase{"Later", 7, false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TiltHintTest, DescriptionGrowsInAndTheHintLeavesAtThreeSeconds) {
  start(-1);
  qv::Ref<qv::GameObject> ref(hint);
  EXPECT_EQ(grown(), (Vec3{0, 0, 0}));
  frames(57);  // 0.95 s
  EXPECT_EQ(grown(), (Vec3{0, 0, 0}));
  frames(18);  // 1.25 s
  EXPECT_GT(grown().x, 0.5f);
  EXPECT_LT(grown().x, 2);
  frames(21);  // 1.6 s
  EXPECT_EQ(grown(), (Vec3{2, 2, 2}));
  // The frames so far are 57 + 18 + 21 + 78 = 174, or 2.9 s; the last 12 make 186, or 3.1 s.
  frames(78);  // 2.9 s
  EXPECT_TRUE(ref);
  frames(12);
  EXPECT_FALSE(ref);
}

TEST_F(TiltHintTest, APauseHoldsItAndEveryReEnablingCounts) {
  start(0);
  qv::Ref<qv::GameObject> ref(hint);
  frames(60);
  engine().setTimeScale(0);
  tut->setActive(false);
  frames(600);
  tut->setActive(true);
  engine().setTimeScale(1);
  // The load counts one showing and the re-enabling another, so 0 becomes 2.
  EXPECT_EQ(h.settings().getInt("tiltPlayTimes", -1), 2);
  frames(110);  // 2.83 s of game time
  EXPECT_TRUE(ref);
  frames(12);
  // Only 122 frames have run since the re-enabling, about 2 s, so a timer restarted there would
  // still keep the hint alive.
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace qvtest
