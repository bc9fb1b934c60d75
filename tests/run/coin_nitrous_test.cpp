// Coins (spin, magnet box, flight, nitrous feed, removal at the end) and the nitrous gauge
// (display, drain, burning and its ends).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "run/coin_control.h"
#include "run/nitrous_indicator.h"
#include "run/player_car_control.h"
#include "run_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;

// Three coins lie at world z 200, 210 and 220 under one group. Tests place the vehicle by writing
// the static thisPosition, so no vehicle object is needed.
class CoinTest : public RunTest {
 protected:
  void SetUp() override {
    load([this](qv::Engine& e) {
      sound(e);
      meter = &gauge(e);
      group = &e.createObject("CoinLine");
      group->transform().setPosition({4, 3, 200});
      for (int i = 0; i < 3; ++i) coins.push_back(&coin(e, {0, 0, 10.0f * static_cast<float>(i)}, *group));
    });
    playerCarControl::thisPosition = {0, 0, 0};
  }
  static coinControl& coin(qv::Engine& e, Vec3 local, qv::GameObject& parent, Vec3 size = {1, 1, 1}) {
    qv::GameObject& c = e.createObject("Coin");
    c.setTag("coin");
    c.transform().setParent(&parent.transform(), false);
    c.transform().setLocalPosition(local);
    // The box gets its size before coinControl is added, because coinControl takes that size as
    // originalScale, and enlarges the box if a magnet is on, before this function returns.
    auto& box = c.addComponent<qv::BoxCollider>();
    box.setIsTrigger(true);
    box.setSize(size);
    return c.addComponent<coinControl>();
  }
  // What the vehicle does when it touches a coin.
  static void touch(coinControl& c) {
    c.moveToPlayer = true;
    // Destruction waits for the end of the frame, so the box can still be reached on the next
    // line.
    qv::engine().destroy(*c.box.get());
    c.box->setEnabled(false);
  }
  bool coinSounding() { return SoundController::Static->gameObject().getComponent<qv::AudioSource>()->isPlaying(); }

  NitrousIndicator* meter = nullptr;
  qv::GameObject* group = nullptr;
  std::vector<coinControl*> coins;
};

TEST_F(CoinTest, MagnetGrowsEveryLyingCoinAndTheEndRestoresItsOwnSize) {
  frames();
  playerCarControl::switchOnMagnetPower.raise(nullptr, nullptr);
  EXPECT_TRUE(coinControl::isONMagetPower);
  for (auto* c : coins) EXPECT_EQ(c->box->size(), (Vec3{9, 9, 9}));
  playerCarControl::switchOFFMagnetPower.raise(nullptr, nullptr);
  EXPECT_FALSE(coinControl::isONMagetPower);
  for (auto* c : coins) EXPECT_EQ(c->box->size(), (Vec3{1, 1, 1}));
}

TEST_F(CoinTest, ACoinMadeDuringAMagnetStartsLargeAndShrinksToItsOwnSize) {
  playerCarControl::switchOnMagnetPower.raise(nullptr, nullptr);
  // A size with unequal sides shows that the end of the magnet restores this coin's own box and
  // not a fixed (1, 1, 1).
  coinControl& late = coin(engine(), {0, 0, 50}, *group, {2, 1, 3});
  EXPECT_EQ(late.box->size(), (Vec3{9, 9, 9}));
  EXPECT_EQ(late.originalScale, (Vec3{2, 1, 3}));
  playerCarControl::switchOFFMagnetPower.raise(nullptr, nullptr);
  EXPECT_EQ(late.box->size(), (Vec3{2, 1, 3}));
}

TEST_F(CoinTest, ATouchedCoinIsLeftAloneByTheMagnet) {
  frames();
  touch(*coins[0]);
  // The magnet starts while the box is only marked for removal and ends when the reference to it
  // is empty, so both handlers must cope with a touched coin.
  playerCarControl::switchOnMagnetPower.raise(nullptr, nullptr);
  frames();
  EXPECT_FALSE(coins[0]->box);
  playerCarControl::switchOFFMagnetPower.raise(nullptr, nullptr);
  frames();
  EXPECT_EQ(coins[1]->box->size(), (Vec3{1, 1, 1}));
}

TEST_F(CoinTest, SpinsFromStaggeredStartsAndStandsStillWhilePaused) {
  frames();
  // Start angles 0, 4 and 8, then 1 degree per frame.
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(coins[static_cast<std::size_t>(i)]->transform().localEulerAngles().z, 4.0f * i + 1, 1e-3f);
  // Each coin moves the shared counter on by 4, so three coins leave it at 12. The start angles
  // hold only if it begins at 0 for this test.
  EXPECT_EQ(coinControl::turnCount, 12);
  engine().setTimeScale(0);
  frames(10);
  // The third coin started at 8 and turned once, giving 9; ten paused frames add nothing, and ten
  // running ones then make 19.
  EXPECT_NEAR(coins[2]->transform().localEulerAngles().z, 9, 1e-3f);
  engine().setTimeScale(1);
  frames(10);
  EXPECT_NEAR(coins[2]->transform().localEulerAngles().z, 19, 1e-3f);
}

TEST_F(CoinTest, ATouchedCoinFliesTwoUnitsAFrameThreeDuringNitrous) {
  frames();
  coinControl& c = *coins[2];  // world (4, 3, 220)
  // The vehicle shares the coin's x and y, so the whole step shows in z: 220 to 218, then to 215
  // with the multiplier at 1.5.
  playerCarControl::thisPosition = {4, 3, 100};
  touch(c);
  frames();
  EXPECT_NEAR(c.transform().position().z, 218, 1e-3f);
  playerCarControl::isDoubleSpeed = 1.5f;
  frames();
  EXPECT_NEAR(c.transform().position().z, 215, 1e-3f);
  EXPECT_EQ(coins[1]->transform().position().z, 210) << "only touched coins fly";
}

// A coin adds 1 while the reserve is below 100 and nothing once it is full. The sum is not cut
// off, so 99.5 becomes 100.5.
struct FeedCase {
  const char* name;
  float before;
  float after;
};
void PrintTo(const FeedCase& c, std::ostream* os) { *os << c.name; }

class CoinFeed : public CoinTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(CoinFeed, ArrivalFeedsTheGaugeSoundsAndRemovesTheCoin) {
  const FeedCase& p = GetParam();
  frames();
  coinControl& c = *coins[0];  // world (4, 3, 200)
  qv::Ref<qv::GameObject> ref(&c.gameObject());
  NitrousIndicator::NitrousCount = p.before;
  playerCarControl::thisPosition = {4, 3, 190};
  touch(c);
  frames(4);  // 2 units a frame: 198, 196, 194, 192
  EXPECT_TRUE(ref);
  // The coin is at 192 and the vehicle at 190, still one step short of arrival, so nothing may
  // have been fed yet.
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, p.before);
  EXPECT_FALSE(coinSounding());
  // The vehicle drives on at one unit a frame; the coin catches it up.
  for (int i = 0; i < 10 && ref; ++i) {
    // The vehicle moves before the frame, so the coin flies towards the new place and the gap of 2
    // is down to 1 when it takes its step. The limit of ten rounds stops the loop if the coin
    // never arrives.
    playerCarControl::thisPosition.z += 1;
    frames();
  }
  EXPECT_FALSE(ref) << "the coin reached the vehicle";
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, p.after);
  EXPECT_TRUE(coinSounding());
  // The bar shows one unit more than the reserve: 1 gives 0.02, while 100 and 100.5 are both held
  // at 0.99.
  float fill = std::clamp((p.after + 1) / 100, 0.01f, 0.99f);
  EXPECT_NEAR(meter->barScaler->localScale().x, fill, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, CoinFeed,
                         ::testing::Values(FeedCase{"Empty", 0, 1}, FeedCase{"JustBelowFull", 99.5f, 100.5f},
                                           FeedCase{"Full", 100, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinTest, AFastVehicleCollectsAsWell) {
  frames();
  coinControl& c = *coins[0];
  qv::Ref<qv::GameObject> ref(&c.gameObject());
  playerCarControl::thisPosition = {4, 3, 199};
  touch(c);
  for (int i = 0; i < 5 && ref; ++i) {
    // The first move takes the vehicle from 199 to 204, past the coin at 200. At 5 units a frame
    // against 2 the coin falls ever further behind, so arrival cannot depend on closing the gap
    // alone.
    playerCarControl::thisPosition.z += 5;  // faster than the coin
    frames();
  }
  EXPECT_FALSE(ref);
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 1);
}

TEST_F(CoinTest, TheEndOfTheRunRemovesEveryCoinWithoutFeedOrSound) {
  frames();
  // The vehicle is 50 units away, so the touched coin is still in flight when the run ends and
  // must be removed without feeding the gauge.
  playerCarControl::thisPosition = {4, 3, 150};
  touch(*coins[0]);
  frames();
  std::vector<qv::Ref<qv::GameObject>> refs;
  for (auto* c : coins) refs.emplace_back(&c->gameObject());
  playerCarControl::gameEnded.raise(nullptr, nullptr);
  frames();
  for (auto& r : refs) EXPECT_FALSE(r);
  EXPECT_TRUE(group->isLive()) << "the group object stays";
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 0);
  EXPECT_FALSE(coinSounding());
}

class GaugeTest : public RunTest {
 protected:
  void SetUp() override {
    load([this](qv::Engine& e) {
      group = &e.createObject("NitrousDisplay");
      // The 10 is the drain in units per second: 60 frames of burning take 100 down to 90.
      meter = &gauge(e, 10);
      meter->gameObject().transform().setParent(&group->transform(), false);
    });
  }
  // The cutoff is the complement of the bar: a bar of 0.02 goes with a cutoff of 0.98.
  float cutoff() { return meter->progress->getFloat("_Cutoff"); }
  float bar() { return meter->barScaler->localScale().x; }

  qv::GameObject* group = nullptr;
  NitrousIndicator* meter = nullptr;
};

TEST_F(GaugeTest, DisplayShowsTheReserveBetweenOneAndNinetyNinePercent) {
  // The bar is (reserve + 1) / 100 held between 0.01 and 0.99. A reserve of 49 gives 0.5, 97 gives
  // 0.98 and so a cutoff of 0.02, and -5 would give -0.04 but is held at 0.01.
  const struct {
    float reserve, cutoff;
  } cases[] = {{0, 0.99f},  {-5, 0.99f}, {49, 0.5f},   {50, 0.49f},
               {97, 0.02f}, {98, 0.01f}, {100, 0.01f}, {100.5f, 0.01f}};
  for (auto& c : cases) {
    NitrousIndicator::NitrousCount = c.reserve;
    meter->UpdateNitrousDisplay();
    EXPECT_NEAR(cutoff(), c.cutoff, 1e-6f) << c.reserve;
    EXPECT_NEAR(bar(), 1 - c.cutoff, 1e-6f) << c.reserve;
    EXPECT_EQ(meter->barScaler->localScale().y, 1);
  }
}

TEST_F(GaugeTest, EnablingEmptiesItAndBecomesTheLiveGauge) {
  EXPECT_EQ(NitrousIndicator::Static.get(), meter);
  NitrousIndicator::NitrousCount = 60;
  meter->isNitrousOn = true;
  playerCarControl::isDoubleSpeed = 1.5f;
  // Switching the parent off and on enables the gauge again, which must clear all three values set
  // above.
  group->setActive(false);
  group->setActive(true);
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 0);
  EXPECT_FALSE(meter->isNitrousOn);
  EXPECT_FLOAT_EQ(playerCarControl::isDoubleSpeed, 1);
  EXPECT_NEAR(bar(), 0.01f, 1e-6f);
}

TEST_F(GaugeTest, BurningDrainsAndStopsAtOneUnit) {
  NitrousIndicator::NitrousCount = 100;
  meter->isNitrousOn = true;
  frames(60);
  EXPECT_NEAR(NitrousIndicator::NitrousCount, 90, 1e-3f);
  EXPECT_FLOAT_EQ(playerCarControl::isDoubleSpeed, 1.5f);
  // A full reserve burns for (100 - 1) / 10 = 9.9 s.
  frames(8 * 60 + 53);  // 9.88 s in all
  EXPECT_TRUE(meter->isNitrousOn);
  // Frame 593 leaves about 1.17 units. Frame 594 lands on 1 give or take float rounding, so the
  // stop may come there or one frame later at about 0.83; hence two frames and a lower bound of
  // 0.8.
  frames(2);
  EXPECT_FALSE(meter->isNitrousOn);
  EXPECT_LE(NitrousIndicator::NitrousCount, 1);
  EXPECT_GT(NitrousIndicator::NitrousCount, 0.8f);
  EXPECT_FLOAT_EQ(playerCarControl::isDoubleSpeed, 1);
  float left = NitrousIndicator::NitrousCount;
  frames(30);
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, left) << "idle: no drain";
}

TEST_F(GaugeTest, APausedGameDoesNotDrain) {
  NitrousIndicator::NitrousCount = 50;
  meter->isNitrousOn = true;
  engine().setTimeScale(0);
  frames(120);
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 50);
  EXPECT_TRUE(meter->isNitrousOn);
}

TEST_F(GaugeTest, ARefillWhileBurningKeepsBurning) {
  NitrousIndicator::NitrousCount = 20;
  meter->isNitrousOn = true;
  frames(30);
  NitrousIndicator::NitrousCount = 100;  // what an instant-nitrous pick-up does
  meter->UpdateNitrousDisplay();
  frames(30);
  EXPECT_TRUE(meter->isNitrousOn);
  // The drain before the refill is forgotten: half a second at 10 units a second takes 5 from the
  // new 100.
  EXPECT_NEAR(NitrousIndicator::NitrousCount, 95, 1e-3f);
}

}  // namespace
}  // namespace qvtest
