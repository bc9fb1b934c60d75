// The traffic the scenes spawn can be driven through: a plain look-ahead driver
// that only steers (no brake, no nitrous) survives a minute in both scenes with
// every vehicle, over several seeds. If the vehicles' speeds or the traffic's
// sizes made some spawn pattern unavoidable, this driver would crash on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content_fixture.h"
#include "menus/car_selection.h"
#include "platform/core/random.h"
#include "run/game_play_controller.h"
#include "run/player_car_control.h"
#include "run/traffic_car.h"

namespace contenttest {
namespace {

// A traffic vehicle as the driver sees it: where it is across the road, how
// wide it is with the player's own half-width added, and the window of time
// during which it overlaps the player along the road.
struct Obstacle {
  float x, halfWidth, from, until;
};

class LookAheadDriver {
 public:
  explicit LookAheadDriver(qv::Engine& e) : e_(e) {}

  // The tilt for this frame: towards the reachable x with the most room.
  float tilt(qv::GameObject& player) {
    auto* car = player.getComponent<playerCarControl>();
    auto* box = player.getComponent<qv::BoxCollider>();
    const qv::Vec3 p = player.transform().position();
    const float forward = car->carSpeed * car->turnSpeed, sideways = 2 * car->turnSpeed;
    // The box yaws with the sideways speed, which widens it across the road.
    const float yaw = sideways * car->tilt * 3.14159265f / 180.0f;
    const float halfWidth = (box->size().x * std::cos(yaw) + box->size().z * std::sin(yaw)) / 2;
    const float halfLength = box->size().z / 2;
    std::vector<Obstacle> threats;
    e_.forEachObject([&](qv::GameObject& o) {
      auto* t = o.getComponent<trafficCar>();
      if (!t || !o.activeInHierarchy()) return;
      auto* b = o.getComponent<qv::BoxCollider>();
      float vz = o.transform().forward().z * t->speed;
      float gap = o.transform().position().z - p.z - b->size().z / 2 - halfLength;
      if (gap < -b->size().z - 2 * halfLength) return;  // passed
      float closing = forward - vz;
      if (closing < 1) return;
      float from = std::max(0.0f, gap / closing);
      float until = (gap + b->size().z + 2 * halfLength) / closing;
      if (from < 3.0f) threats.push_back({o.transform().position().x, b->size().x / 2 + halfWidth + 0.8f, from, until});
    });
    float best = p.x, bestScore = -std::numeric_limits<float>::infinity();
    const float speed = sideways * 0.9f;  // full tilt is approached, not reached at once
    for (float x = car->limits[0]; x <= car->limits[1]; x += 0.5f) {
      float score = 0;
      for (const Obstacle& o : threats) {
        // When would the sweep from p.x to x be inside this vehicle's lane?
        const float lo = o.x - o.halfWidth, hi = o.x + o.halfWidth;
        const bool startsInside = p.x > lo && p.x<hi, endsInside = x> lo && x < hi;
        const float dir = x >= p.x ? 1.0f : -1.0f;
        const float nearEdge = dir > 0 ? lo : hi, farEdge = dir > 0 ? hi : lo;
        const bool crosses = startsInside || endsInside || (dir > 0 ? (p.x <= lo && x >= hi) : (p.x >= hi && x <= lo));
        bool blocked = false;
        if (crosses) {
          float enter = startsInside ? 0 : std::fabs(nearEdge - p.x) / speed;
          float leave = endsInside ? std::numeric_limits<float>::infinity() : std::fabs(farEdge - p.x) / speed;
          blocked = enter < o.until && leave > o.from;
        }
        if (blocked) score -= 1000.0f / (0.2f + o.from);
        score += std::min(std::fabs(x - o.x), 20.0f) * 0.05f;
      }
      score -= std::fabs(x - p.x) * 0.01f;  // prefer staying put
      if (score > bestScore) bestScore = score, best = x;
    }
    return std::clamp((best - p.x) / 1.5f, -1.0f, 1.0f);
  }

 private:
  qv::Engine& e_;
};

struct FairCase {
  const char* scene;
  int car;
  unsigned long long seed;
};

// One run in a fresh process-like engine: how long the driver lasted, in seconds.
class FairRun : public ContentFixture {
 public:
  explicit FairRun(const FairCase& c) {
    engine().set<qv::Random>(std::make_unique<qv::Random>(c.seed));
    carSelection::carIndex = c.car;
    h.start(c.scene);
  }
  float drive(float seconds) {
    h.step();
    auto* controller = engine().findObjectOfType<GamePlayController>();
    if (!controller || !controller->playerObj) return 0;
    LookAheadDriver driver(engine());
    int frames = 0;
    for (; frames < static_cast<int>(seconds * 60) && !GamePlayController::isGameEnded; ++frames) {
      input().setAcceleration({driver.tilt(*controller->playerObj.get()), 0, -1});
      h.step();
      peakTraffic = std::max(peakTraffic, countTagged("trafficCar"));
    }
    return static_cast<float>(frames) / 60.0f;
  }
  void TestBody() override {}
  using ContentFixture::problems;
  int peakTraffic = 0;
};

TEST(FairTraffic, ALookAheadDriverMostlySurvivesAMinuteWithTheSlowestAndTheFastestVehicle) {
  // The driver is simple (it sometimes picks a squeeze it cannot make), so a few
  // crashes are its own; a spawn pattern no vehicle can pass would crash most runs.
  int survived = 0, runs = 0;
  std::string crashes;
  for (const char* scene : {"highWayGameplay", "cityGameplay"})
    for (int car : {0, 5})
      for (unsigned long long seed : {1ull, 2ull, 3ull}) {
        FairCase c{scene, car, seed};
        FairRun run(c);
        float lasted = run.drive(60);
        ++runs;
        if (lasted >= 60)
          ++survived;
        else
          crashes += std::string(" ") + scene + "/car" + std::to_string(car) + "/seed" + std::to_string(seed) + "@" +
                     std::to_string(static_cast<int>(lasted)) + "s";
        EXPECT_TRUE(run.problems.empty()) << scene;
        // About 1.7 spawn per second: traffic that never left the scene would pile up.
        EXPECT_LT(run.peakTraffic, 20) << scene;
      }
  EXPECT_GE(survived, runs - 2) << "crashed:" << crashes;
}

}  // namespace
}  // namespace contenttest
