// The autopilot of a driving run: lane choice by time to contact, nitrous on a
// clear road, and a new run after a crash.
#include "app/game_autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/screen_point.h"
#include "app/script_target.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "run/game_play_controller.h"
#include "run/nitrous_indicator.h"
#include "run/player_car_control.h"
#include "run/traffic_car.h"
#include "run/ui_control.h"

namespace qv {
namespace {

constexpr float kHorizon = 3.0f;   // seconds looked ahead
constexpr float kMargin = 0.6f;    // world units kept clear beside the traffic
constexpr float kLaneStep = 1.0f;  // spacing of the x values tried
// Per second: how hard the gap to the target is closed. The plan assumes full
// tilt, so steering eases off only in the last half unit.
constexpr float kSteerGain = 20.0f;
constexpr float kBrakeBelow = 0.8f;    // seconds to an unavoidable touch that call for the brake
constexpr float kPickupWorth = 4.0f;   // world units of steering a coin or power-up is worth
constexpr float kPickupReach = 0.3f;   // world units the vehicle's side must reach into a pick-up
constexpr float kRoughLength = 20.0f;  // more than half the length of any vehicle
constexpr double kPressRetry = 1.0;    // seconds between PlayAgain presses that did not take

const Collider* colliderOf(const GameObject& o) {
  if (const Collider* c = o.findComponent<Collider>([](const Collider& k) { return k.enabled(); })) return c;
  return o.getComponentInChildren<Collider>();
}

// What the vehicle picks up, by the tests it makes itself.
bool isPickup(const GameObject& o) {
  return o.tag().find("coin") != std::string::npos || o.name().find("Magnet") != std::string::npos ||
         o.name().find("InstantNitrous") != std::string::npos;
}

float pathX(const Vehicle& car, float targetX, float t) {
  const float gap = targetX - car.x;
  const float step = std::min(std::fabs(gap), car.lateral * std::max(t, 0.0f));
  return car.x + std::copysign(step, gap);
}

// When the two overlap along the road, within the horizon; empty if never.
std::optional<std::pair<float, float>> overlapWindow(const Vehicle& car, const Obstacle& o, float horizon) {
  const float closing = car.vz - o.vz;
  const float gapFront = o.zMin - car.zMax;  // > 0: the obstacle is ahead
  const float gapBack = o.zMax - car.zMin;   // < 0: it is behind
  float t0, t1;
  if (std::fabs(closing) < 1e-4f) {
    if (gapFront >= 0 || gapBack <= 0) return std::nullopt;
    t0 = 0;
    t1 = horizon;
  } else if (closing > 0) {
    t0 = gapFront / closing;
    t1 = gapBack / closing;
  } else {
    t0 = gapBack / closing;
    t1 = gapFront / closing;
  }
  t0 = std::max(t0, 0.0f);
  t1 = std::min(t1, horizon);
  if (t0 > t1) return std::nullopt;
  return std::pair{t0, t1};
}

// `margin`: the room kept beside it (negative: the depth reached into it).
std::optional<float> contactInWindow(const Vehicle& car, float targetX, const Obstacle& o, float t0, float t1,
                                     float margin) {
  // The vehicle's x runs one way only, so over [t0, t1] it sweeps one interval.
  const float xa = pathX(car, targetX, t0);
  const float xb = pathX(car, targetX, t1);
  const float lo = o.xMin - margin - car.halfWidth;
  const float hi = o.xMax + margin + car.halfWidth;
  if (std::max(xa, xb) < lo || std::min(xa, xb) > hi) return std::nullopt;
  if (xa >= lo && xa <= hi) return t0;
  // It steers into the obstacle's band after t0.
  const float edge = xb > xa ? lo : hi;
  return t0 + (car.lateral > 0 ? std::fabs(edge - xa) / car.lateral : 0.0f);
}

}  // namespace

std::optional<float> contactTime(const Vehicle& car, float targetX, const Obstacle& o, float horizon) {
  const auto w = overlapWindow(car, o, horizon);
  if (!w) return std::nullopt;
  return contactInWindow(car, targetX, o, w->first, w->second, kMargin);
}

namespace {

// An obstacle that comes level within the horizon, with what contactInWindow
// works out from it alone, so the lanes tried share it.
struct Near {
  float t0, t1;
  float reach0, reach1;  // car.lateral * t0 / t1
  float lo, hi;          // the band kept clear (margin and half width on either side)
  float hitLo, hitHi;    // the band touched (no margin)
};

// contactInWindow for a prepared obstacle and a band [lo, hi], identical in value.
inline std::optional<float> contactIn(const Vehicle& car, float xa, float xb, float t0, float lo, float hi) {
  if (std::max(xa, xb) < lo || std::min(xa, xb) > hi) return std::nullopt;
  if (xa >= lo && xa <= hi) return t0;
  const float edge = xb > xa ? lo : hi;
  return t0 + (car.lateral > 0 ? std::fabs(edge - xa) / car.lateral : 0.0f);
}

}  // namespace

struct PlanScratch {
  std::vector<Near> near, gains;
};

namespace {

// Fills p (kept by the caller between frames, for its capacity).
void prepare(const Vehicle& car, const std::vector<Obstacle>& traffic, float horizon,
             const std::vector<Obstacle>& pickups, PlanScratch& p) {
  // Nor does anything the vehicle cannot reach sideways before it has passed.
  auto inReach = [&](const Obstacle& o, float t1, float margin) {
    const float reach = car.lateral * t1 + car.halfWidth + margin;
    return o.xMin - car.x <= reach && car.x - o.xMax <= reach;
  };
  auto make = [&](const Obstacle& o, float t0, float t1, float margin) {
    return Near{t0,
                t1,
                car.lateral * std::max(t0, 0.0f),
                car.lateral * std::max(t1, 0.0f),
                o.xMin - margin - car.halfWidth,
                o.xMax + margin + car.halfWidth,
                o.xMin - 0.0f - car.halfWidth,
                o.xMax + 0.0f + car.halfWidth};
  };
  p.near.clear();
  p.gains.clear();
  for (const Obstacle& o : traffic)
    if (auto w = overlapWindow(car, o, horizon); w && inReach(o, w->second, kMargin))
      p.near.push_back(make(o, w->first, w->second, kMargin));
  for (const Obstacle& o : pickups)
    if (auto w = overlapWindow(car, o, horizon); w && inReach(o, w->second, -kPickupReach))
      p.gains.push_back(make(o, w->first, w->second, -kPickupReach));
}

// What heading for x meets: the earliest closing in and the earliest touch.
struct Meets {
  std::optional<float> close, hit;
};

Meets meets(const Vehicle& car, float x, const std::vector<Near>& near) {
  Meets m;
  const float gap = x - car.x;
  const float absGap = std::fabs(gap);
  for (const Near& n : near) {
    // As pathX: the vehicle's x runs one way only, so over [t0, t1] it sweeps one interval.
    const float xa = car.x + std::copysign(std::min(absGap, n.reach0), gap);
    const float xb = car.x + std::copysign(std::min(absGap, n.reach1), gap);
    const auto t = contactIn(car, xa, xb, n.t0, n.lo, n.hi);
    if (!t) continue;  // no touch without coming closer first
    m.close = m.close ? std::min(*m.close, *t) : *t;
    if (auto h = contactIn(car, xa, xb, n.t0, n.hitLo, n.hitHi)) m.hit = m.hit ? std::min(*m.hit, *h) : *h;
  }
  return m;
}

// Whether heading for x comes closer to any of `near` than the margin: meets'
// close test alone, stopping at the first.
bool closesIn(const Vehicle& car, float x, const std::vector<Near>& near) {
  const float gap = x - car.x;
  const float absGap = std::fabs(gap);
  for (const Near& n : near) {
    const float xa = car.x + std::copysign(std::min(absGap, n.reach0), gap);
    const float xb = car.x + std::copysign(std::min(absGap, n.reach1), gap);
    if (contactIn(car, xa, xb, n.t0, n.lo, n.hi)) return true;
  }
  return false;
}

// How many of the pick-ups heading for x collects: contactIn's band test
// alone, without branches, as only whether it touches counts.
int pickedUp(const Vehicle& car, float x, const std::vector<Near>& gains) {
  const float gap = x - car.x;
  const float absGap = std::fabs(gap);
  int n = 0;
  for (const Near& g : gains) {
    const float xa = car.x + std::copysign(std::min(absGap, g.reach0), gap);
    const float xb = car.x + std::copysign(std::min(absGap, g.reach1), gap);
    n += !(std::max(xa, xb) < g.lo || std::min(xa, xb) > g.hi);
  }
  return n;
}

// The x values a plan tries, in the order it tries them.
template <class F>
void forEachLane(const Vehicle& car, float here, F&& f) {
  if (f(here)) return;
  for (float x = car.lo; x <= car.hi + 1e-3f; x += kLaneStep)
    if (f(std::min(x, car.hi))) return;
}

}  // namespace

Plan planLane(const Vehicle& car, const std::vector<Obstacle>& traffic, float horizon,
              const std::vector<Obstacle>& pickups) {
  PlanScratch scratch;
  return planLane(car, traffic, horizon, pickups, scratch);
}

Plan planLane(const Vehicle& car, const std::vector<Obstacle>& traffic, float horizon,
              const std::vector<Obstacle>& pickups, PlanScratch& p) {
  // Only traffic that comes level with the vehicle within the horizon matters,
  // whatever lane it takes; that is rarely more than a few.
  prepare(car, traffic, horizon, pickups, p);
  const float here = std::clamp(car.x, car.lo, car.hi);
  const float middle = 0.5f * (car.lo + car.hi);
  Plan best{here, std::nullopt, std::nullopt};
  if (p.near.empty() && p.gains.empty()) return best;
  double bestCost = std::numeric_limits<double>::infinity();
  // A contact comes at most two horizons on (the window's start plus the
  // sideways sweep within it), so up to this horizon the contact terms below
  // never lower a cost: a lane whose other terms alone do not beat the best
  // cannot win, and its traffic need not be looked at.
  const bool contactsOnlyAdd = horizon <= 50;
  // No lane collects more than every pick-up: a lane that would not beat the
  // best with all of them (less a little for rounding) need not count its own.
  const double mostGain = kPickupWorth * static_cast<double>(p.gains.size()) + 1e-6;
  forEachLane(car, here, [&](float x) {
    // Touching nothing always beats a touch, keeping the margin beats coming
    // closer; then the latest of either, then pick-ups, distance and the middle.
    double cost = std::fabs(x - car.x) + 0.25 * std::fabs(x - middle);
    // Past both the vehicle and the middle the cost only grows with x, so the
    // lanes after one ruled out so are ruled out too.
    if (contactsOnlyAdd && !(cost - mostGain < bestCost)) return x >= car.x && x >= middle;
    for (int k = pickedUp(car, x, p.gains); k > 0; --k) cost -= kPickupWorth;
    if (contactsOnlyAdd && !(cost < bestCost)) return false;
    const Meets m = meets(car, x, p.near);
    if (m.close) cost += 1e5 - *m.close * 1e3;
    if (m.hit) cost += 1e8 - *m.hit * 1e6;
    if (cost < bestCost) {
      bestCost = cost;
      best = {x, m.close, m.hit};
    }
    return false;
  });
  return best;
}

namespace {

// Whether planLane would find a lane that keeps the margin to all traffic.
bool hasClearLane(const Vehicle& car, const std::vector<Obstacle>& traffic, float horizon, PlanScratch& p) {
  // planLane's choice keeps the margin whenever some lane does (the margin
  // outweighs every other term), so the first such lane settles it.
  static const std::vector<Obstacle> kNone;
  prepare(car, traffic, horizon, kNone, p);
  if (p.near.empty()) return true;
  bool clear = false;
  forEachLane(car, std::clamp(car.x, car.lo, car.hi), [&](float x) { return clear = !closesIn(car, x, p.near); });
  return clear;
}

}  // namespace

GameAutopilot::GameAutopilot() : scratch_(std::make_unique<PlanScratch>()) {}
GameAutopilot::~GameAutopilot() = default;

GameAutopilot::Kind GameAutopilot::kindOf(const GameObject& o) {
  // The name and tag tests are string searches; objects keep both for life
  // but for a rare rename, which the naming version shows.
  const HandleTable::Id id = o.handleId();
  if (id.slot >= kinds_.size()) kinds_.resize(id.slot + 1);
  KnownKind& k = kinds_[id.slot];
  if (k.generation != id.generation || k.naming != o.namingVersion()) {
    k.generation = id.generation;
    k.naming = o.namingVersion();
    k.kind = isPickup(o)                                        ? Kind::Pickup
             : o.tag().find("trafficCar") != std::string::npos ? Kind::Traffic
                                                                 : Kind::Other;
  }
  return k.kind;
}

const std::vector<GameAutopilot::Candidate>& GameAutopilot::candidates(const Engine& engine) {
  // Most objects are neither traffic nor a pick-up: the list of those that are
  // is kept until an object is made, removed, renamed or retagged.
  if (engine.namingEpoch() == candidatesEpoch_ && !candidatesStale_) return candidates_;
  candidatesStale_ = false;
  candidatesEpoch_ = engine.namingEpoch();
  candidates_.clear();
  engine.forEachObject([&](const GameObject& o) {
    if (const Kind k = kindOf(o); k != Kind::Other) candidates_.push_back({&o, k});
  });
  return candidates_;
}

void GameAutopilot::setKey(ScriptTarget& input, const char* key, bool& held, bool want) {
  if (held == want) return;
  held = want;
  if (want)
    input.keyDown(key);
  else
    input.keyUp(key);
}

void GameAutopilot::releaseAll(ScriptTarget& input) {
  setKey(input, "Up", nitrousHeld_, false);
  setKey(input, "Down", brakeHeld_, false);
  if (tilt_ != 0) {
    tilt_ = 0;
    input.tilt(0, std::nullopt, std::nullopt);
  }
}

void GameAutopilot::beforeFrame(Engine& engine, ScriptTarget& input) {
  if (pressedAt_) {
    // The second half of the PlayAgain tap, where the first one landed.
    input.pointerUp(*pressedAt_);
    pressedAt_.reset();
    return;
  }
  playerCarControl* car = car_.get();
  if (!car || !car->isActiveAndEnabled()) {
    car = engine.findObjectOfType<playerCarControl>();
    car_ = car;
  }
  if (GamePlayController::isGameEnded) {
    releaseAll(input);
    playAgain(engine, input);
    return;
  }
  lastSeenAt_.reset();
  if (!car) {
    releaseAll(input);
    return;
  }
  drive(engine, input, *car);
}

void GameAutopilot::drive(Engine& engine, ScriptTarget& input, playerCarControl& car) {
  const GameObject& self = car.gameObject();
  Vehicle v;
  v.x = self.transform().position().x;
  if (const Collider* c = colliderOf(self)) {
    const OrientedBox box = c->worldBox();
    const Bounds b = box.bounds();
    v.halfWidth = box.halfExtents.x;
    v.zMin = b.min().z;
    v.zMax = b.max().z;
  } else {
    v.zMin = v.zMax = self.transform().position().z;
  }
  // The brake as the vehicle reads it: any pointer release lets it go.
  const float brake = UIControl::isBrakesOn ? 2.0f : 1.0f;
  v.vz = car.carSpeed * playerCarControl::isDoubleSpeed / brake * car.turnSpeed;
  v.lateral = 2.0f * std::fabs(car.turnSpeed);
  v.lo = car.limits.size() > 0 ? car.limits[0] : v.x;
  v.hi = car.limits.size() > 1 ? car.limits[1] : v.x;
  if (v.lo > v.hi) std::swap(v.lo, v.hi);

  // The rough test looks as far as the nitrous plan does.
  Vehicle fast = v;
  if (playerCarControl::isDoubleSpeed == 1.0f) fast.vz *= 1.5f;
  std::vector<Obstacle>& traffic = traffic_;
  std::vector<Obstacle>& pickups = pickups_;
  traffic.clear();
  pickups.clear();
  for (const Candidate& candidate : candidates(engine)) {
    const GameObject& o = *candidate.object;
    if (&o == &self || !o.isLive() || !o.activeInHierarchy()) continue;
    if (candidate.kind == Kind::Pickup) {
      // Coins and power-ups stand still; only those about to pass matter.
      const Vec3 at = o.transform().position();
      if (at.z < v.zMin || at.z > v.zMax + v.vz * kHorizon) continue;
      if (const Collider* c = colliderOf(o); c && c->enabled()) {
        const Bounds b = c->bounds();
        pickups.push_back({b.min().x, b.max().x, b.min().z, b.max().z, 0});
      }
      continue;
    }
    // Most traffic is far behind or far ahead: a rough box around its position
    // rules it out before its collider is asked for its exact one.
    float vz = 0;
    if (const auto* t = o.getComponent<trafficCar>()) vz = t->speed * o.transform().forward().z;
    const Vec3 at = o.transform().position();
    const Obstacle rough{v.lo, v.hi, at.z - kRoughLength, at.z + kRoughLength, vz};
    if (!contactTime(v, v.x, rough, kHorizon) && !contactTime(fast, v.x, rough, kHorizon * 1.5f)) continue;
    const Collider* c = colliderOf(o);
    if (!c) continue;
    const Bounds b = c->bounds();
    traffic.push_back({b.min().x, b.max().x, b.min().z, b.max().z, vz});
  }

  const Plan plan = planLane(v, traffic, kHorizon, pickups, *scratch_);
  float a = 0;
  if (v.lateral > 0 && std::fabs(plan.targetX - v.x) > 0.05f)
    a = std::clamp((plan.targetX - v.x) * kSteerGain / v.lateral, -1.0f, 1.0f);
  if (a != tilt_) {
    tilt_ = a;
    input.tilt(a, std::nullopt, std::nullopt);
  }
  setKey(input, "Down", brakeHeld_, plan.hitIn && *plan.hitIn < kBrakeBelow);

  // Nitrous only when the faster run stays clear for a while longer.
  bool wantNitrous = false;
  if (!brakeHeld_ && NitrousIndicator::NitrousCount > 1) {
    wantNitrous = hasClearLane(fast, traffic, kHorizon * 1.5f, *scratch_);
  }
  // A press that found the gauge empty lit nothing: let go, so that the next
  // press is a new one.
  if (nitrousHeld_ && playerCarControl::isDoubleSpeed == 1.0f)
    ++nitrousIdleFrames_;
  else
    nitrousIdleFrames_ = 0;
  if (nitrousIdleFrames_ > 1) wantNitrous = false;
  setKey(input, "Up", nitrousHeld_, wantNitrous);
}

void GameAutopilot::playAgain(Engine& engine, ScriptTarget& input) {
  const std::optional<Vec2> at = pixelOf(engine, "PlayAgain");
  // The end-of-run buttons slide in: press once the button has held still.
  const bool still = heldStill(lastSeenAt_, at);
  lastSeenAt_ = at;
  const double now = engine.time().unscaledTime;
  if (!still || now < nextPressAt_) return;
  input.pointerDown(*at);
  pressedAt_ = at;
  nextPressAt_ = now + kPressRetry;
}

std::unique_ptr<Autopilot> makeAutopilot(Engine&) { return std::make_unique<GameAutopilot>(); }

}  // namespace qv
