// The human-like driver: what it sees on the main camera's picture, what it
// makes of it a reaction time later, and a hand that tilts within its limits.
#include "app/human_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/game_autopilot.h"
#include "app/screen_point.h"
#include "app/script_target.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "run/game_play_controller.h"
#include "run/player_car_control.h"
#include "run/ui_control.h"

namespace qv {
namespace {

constexpr float kHorizon = 3.0f;  // seconds a person looks ahead
// Steering closes the gap to the chosen x at this rate per second, a calm hand
// rather than a controller's snap; planned moves still use the full tilt.
constexpr float kSteerGain = 6.0f;
// Misjudging where a vehicle is across the road: world units at the vehicle
// plus a share of its distance (about two pixels at the spawn distance).
constexpr float kAcrossError = 0.15f, kAcrossErrorPerUnit = 0.004f;
constexpr float kDistanceError = 0.05f;  // share of the distance along the road
constexpr float kAimError = 0.3f;        // world units off the x it means to reach
// People give a vehicle room: world units of road kept free on either side of
// it, beyond the little the plan keeps itself.
constexpr float kBerth = 1.0f;
constexpr float kTremor = 0.03f;     // g, the hand's unsteadiness
constexpr float kTremorTime = 0.5f;  // seconds over which the tremor wanders
constexpr float kSpeedTime = 0.15f;  // seconds over which closing speeds are judged
constexpr float kPanicBrake = 0.6f;  // seconds to a touch it cannot steer out of
// After a crash: time to read the end screen before tapping "PlayAgain".
constexpr double kReadMin = 0.6, kReadMax = 1.4, kPressRetry = 1.0;
constexpr std::uint64_t kSeedSalt = 0x6a09e667f3bcc909ull;  // its own draws, not the game's

const Collider* colliderOf(const GameObject& o) {
  if (const Collider* c = o.findComponent<Collider>([](const Collider& k) { return k.enabled(); })) return c;
  return o.getComponentInChildren<Collider>();
}

// Whether the box shows on the camera's picture at least `minPixels` across.
bool inPicture(const Camera& cam, const Bounds& b, float minPixels) {
  const Rect screen = cam.pixelRect();
  float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  bool inFront = false;
  const Vec3 lo = b.min(), hi = b.max();
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    const Vec3 s = cam.worldToScreenPoint(corner);
    if (s.z < cam.nearClipPlane || s.z > cam.farClipPlane) continue;
    inFront = true;
    x0 = std::min(x0, s.x);
    x1 = std::max(x1, s.x);
    y0 = std::min(y0, s.y);
    y1 = std::max(y1, s.y);
  }
  if (!inFront) return false;
  x0 = std::max(x0, screen.x);
  y0 = std::max(y0, screen.y);
  x1 = std::min(x1, screen.x + screen.width);
  y1 = std::min(y1, screen.y + screen.height);
  if (x1 < x0 || y1 < y0) return false;
  return std::max(x1 - x0, y1 - y0) >= minPixels;
}

class HumanDriver final : public Autopilot {
 public:
  HumanDriver(std::uint64_t seed, HumanLimits limits) : limits_(limits), random_(seed ^ kSeedSalt) {}

  void beforeFrame(Engine& engine, ScriptTarget& input) override {
    const double now = engine.time().unscaledTime;
    const float dt = static_cast<float>(std::clamp(now - lastFrame_, 0.0, 0.1));
    lastFrame_ = now;
    if (GamePlayController::isGameEnded) {
      letGo(input);
      playAgain(engine, input, now);
      return;
    }
    readAt_.reset();
    lastButtonAt_.reset();
    playerCarControl* car = car_.get();
    if (!car || !car->isActiveAndEnabled()) {
      car = engine.findObjectOfType<playerCarControl>();
      car_ = car;
      sightings_.clear();
    }
    const Camera* cam = Camera::main();
    if (!car || !cam) {
      letGo(input);
      return;
    }
    drive(engine, input, *car, *cam, now, dt);
  }

 private:
  // A traffic vehicle the driver has seen, as it judges it.
  struct Sighting {
    Ref<GameObject> object;
    double firstSeen = 0, lastSeen = 0;
    float reaction = 0;
    float acrossBias = 0;  // in standard deviations, kept for the vehicle's life
    float distanceScale = 1;
    float xMin = 0, xMax = 0, halfLength = 0;  // as judged at the last look
    float ahead = 0;                           // judged distance of its centre ahead of ours
    float aheadRate = 0;                       // judged change of `ahead` per second (below 0: closing in)
    bool judgedSpeed = false;
  };

  float normal() {
    // Box-Muller rather than std::normal_distribution, whose draws differ between
    // standard libraries.
    const float u = std::max(random_.value(), 1e-7f), v = random_.value();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
  }

  void look(Engine& engine, const GameObject& self, const Camera& cam, double now) {
    const float ourZ = self.transform().position().z;
    const float camZ = cam.transform().position().z;
    engine.forEachObject([&](GameObject& o) {
      if (&o == &self || !o.activeInHierarchy() || o.tag().find("trafficCar") == std::string::npos) return;
      const Collider* c = colliderOf(o);
      if (!c) return;
      const Bounds b = c->bounds();
      if (!inPicture(cam, b, limits_.minPixels)) return;
      auto it =
          std::find_if(sightings_.begin(), sightings_.end(), [&](const Sighting& s) { return s.object.get() == &o; });
      const bool fresh = it == sightings_.end();
      if (fresh) {
        Sighting s;
        s.object = &o;
        s.firstSeen = now;
        s.reaction = random_.range(limits_.reactionMin, limits_.reactionMax);
        s.acrossBias = normal();
        s.distanceScale = std::max(0.5f, 1.0f + kDistanceError * normal());
        sightings_.push_back(s);
        it = sightings_.end() - 1;
      }
      Sighting& s = *it;
      const float error = s.acrossBias * (kAcrossError + kAcrossErrorPerUnit * std::fabs(b.center.z - camZ));
      const float ahead = (b.center.z - ourZ) * s.distanceScale;
      if (!fresh && now > s.lastSeen) {
        const float rate = (ahead - s.ahead) / static_cast<float>(now - s.lastSeen);
        const float k = std::min(1.0f, static_cast<float>(now - s.lastSeen) / kSpeedTime);
        s.aheadRate = s.judgedSpeed ? s.aheadRate + (rate - s.aheadRate) * k : rate;
        s.judgedSpeed = true;
      }
      s.xMin = b.min().x + error;
      s.xMax = b.max().x + error;
      s.halfLength = b.extents.z * s.distanceScale;
      s.ahead = ahead;
      s.lastSeen = now;
    });
    std::erase_if(sightings_, [&](const Sighting& s) { return !s.object || now - s.lastSeen > limits_.memory; });
  }

  void drive(Engine& engine, ScriptTarget& input, playerCarControl& car, const Camera& cam, double now, float dt) {
    const GameObject& self = car.gameObject();
    look(engine, self, cam, now);

    Vehicle v;
    v.x = self.transform().position().x;
    const float ourZ = self.transform().position().z;
    if (const Collider* c = colliderOf(self)) {
      const OrientedBox box = c->worldBox();
      v.halfWidth = box.halfExtents.x;
      v.zMin = box.bounds().min().z;
      v.zMax = box.bounds().max().z;
    } else {
      v.zMin = v.zMax = ourZ;
    }
    const float brake = UIControl::isBrakesOn ? 2.0f : 1.0f;
    v.vz = car.carSpeed * playerCarControl::isDoubleSpeed / brake * car.turnSpeed;
    v.lateral = 2.0f * std::fabs(car.turnSpeed) * limits_.maxTilt;
    v.lo = car.limits.size() > 0 ? car.limits[0] : v.x;
    v.hi = car.limits.size() > 1 ? car.limits[1] : v.x;
    if (v.lo > v.hi) std::swap(v.lo, v.hi);

    traffic_.clear();
    for (const Sighting& s : sightings_) {
      if (now < s.firstSeen + s.reaction || !s.judgedSpeed) continue;
      // Out of the picture it is where it was going when last seen.
      const float ahead = s.ahead + s.aheadRate * static_cast<float>(now - s.lastSeen);
      traffic_.push_back({s.xMin - kBerth, s.xMax + kBerth, ourZ + ahead - s.halfLength, ourZ + ahead + s.halfLength,
                          v.vz + s.aheadRate});
    }
    const Plan plan = planLane(v, traffic_, kHorizon);
    float want = 0;
    // Where it is is fine: hold the phone level. Else head for the chosen x,
    // missing it by a little each time it picks a new one.
    if (plan.targetX != std::clamp(v.x, v.lo, v.hi) && car.turnSpeed != 0) {
      if (!target_ || std::fabs(plan.targetX - *target_) > 1.0f) aimOffset_ = kAimError * normal();
      target_ = plan.targetX;
      const float aim = std::clamp(plan.targetX + aimOffset_, v.lo, v.hi);
      want = (aim - v.x) * kSteerGain / (2.0f * std::fabs(car.turnSpeed));
    }
    want = std::clamp(want, -limits_.maxTilt, limits_.maxTilt);
    const float step = limits_.tiltRate * dt;
    hand_ = std::clamp(want, hand_ - step, hand_ + step);
    // The tremor wanders and drifts back (a mean-reverting walk).
    tremor_ += -tremor_ * dt / kTremorTime + kTremor * std::sqrt(2.0f * dt / kTremorTime) * normal();
    setTilt(input, std::clamp(hand_ + tremor_, -limits_.maxTilt, limits_.maxTilt));
    setBrake(input, plan.hitIn && *plan.hitIn < kPanicBrake);
  }

  void setTilt(ScriptTarget& input, float a) {
    if (a == tilt_) return;
    tilt_ = a;
    input.tilt(a, std::nullopt, std::nullopt);
  }

  void setBrake(ScriptTarget& input, bool on) {
    if (on == braking_) return;
    braking_ = on;
    if (on)
      input.keyDown("Down");
    else
      input.keyUp("Down");
  }

  void letGo(ScriptTarget& input) {
    hand_ = 0;
    tremor_ = 0;
    target_.reset();
    setTilt(input, 0);
    setBrake(input, false);
  }

  void playAgain(Engine& engine, ScriptTarget& input, double now) {
    if (pressedAt_) {
      input.pointerUp(*pressedAt_);
      pressedAt_.reset();
      return;
    }
    // The end-of-run buttons slide in; a person waits for them and reads the
    // result before tapping.
    const std::optional<Vec2> at = pixelOf(engine, "PlayAgain");
    const bool still = heldStill(lastButtonAt_, at);
    lastButtonAt_ = at;
    if (!still) return;
    if (!readAt_) readAt_ = now + random_.range(static_cast<float>(kReadMin), static_cast<float>(kReadMax));
    if (now < *readAt_) return;
    input.pointerDown(*at);
    pressedAt_ = at;
    readAt_ = now + kPressRetry;
  }

  HumanLimits limits_;
  Random random_;
  Ref<playerCarControl> car_;
  std::vector<Sighting> sightings_;
  std::vector<Obstacle> traffic_;
  double lastFrame_ = 0;
  float hand_ = 0, tremor_ = 0, tilt_ = 0;
  bool braking_ = false;
  std::optional<float> target_;
  float aimOffset_ = 0;
  std::optional<double> readAt_;
  std::optional<Vec2> lastButtonAt_, pressedAt_;
};

}  // namespace

std::unique_ptr<Autopilot> makeHumanDriver(std::uint64_t seed, HumanLimits limits) {
  return std::make_unique<HumanDriver>(seed, limits);
}

}  // namespace qv
