// The autopilot of a driving run. Its planning is plain functions of what it
// sees, so that the choice of a lane can be checked without a scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/autopilot.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class playerCarControl;

namespace qv {

// Traffic (or a coin or power-up) as the planner sees it: the box across (x) and along (z) the road,
// and its speed along z.
struct Obstacle {
  float xMin = 0, xMax = 0, zMin = 0, zMax = 0;
  float vz = 0;
};

struct Vehicle {
  float x = 0;
  float halfWidth = 1;
  float zMin = 0, zMax = 0;
  float vz = 0;           // forward speed now
  float lateral = 2;      // sideways speed at full tilt
  float lo = -1, hi = 1;  // road edges the vehicle is held to
};

struct Plan {
  float targetX = 0;
  // Seconds until the vehicle, on its way to targetX, first comes closer to
  // traffic than the margin kept beside it / first touches it; empty when it
  // does not within the horizon.
  std::optional<float> contactIn;
  std::optional<float> hitIn;
};

// Looks `horizon` seconds ahead and picks the x to head for: one that keeps
// the margin to all traffic if there is one (among those the one that picks up
// the most of `pickups`, then the nearest, then the most central); else one
// that at least touches nothing, latest closing in first; else the latest touch.
[[nodiscard]] Plan planLane(const Vehicle& car, const std::vector<Obstacle>& traffic, float horizon,
                            const std::vector<Obstacle>& pickups = {});
// The same, with the planner's working lists kept by the caller, so that a plan
// a frame allocates nothing once they have grown.
struct PlanScratch;
[[nodiscard]] Plan planLane(const Vehicle& car, const std::vector<Obstacle>& traffic, float horizon,
                            const std::vector<Obstacle>& pickups, PlanScratch& scratch);
// Seconds until the vehicle, heading for targetX at full tilt, first touches
// the obstacle within the horizon; empty when it does not.
[[nodiscard]] std::optional<float> contactTime(const Vehicle& car, float targetX, const Obstacle& o, float horizon);

class GameObject;

class GameAutopilot final : public Autopilot {
 public:
  GameAutopilot();
  ~GameAutopilot() override;
  void beforeFrame(Engine& engine, ScriptTarget& input) override;

 private:
  enum class Kind : std::uint8_t { Other, Pickup, Traffic };
  struct KnownKind {
    std::uint32_t generation = 0;
    std::uint64_t naming = 0;
    Kind kind = Kind::Other;
  };
  struct Candidate {
    const GameObject* object;
    Kind kind;
  };
  Kind kindOf(const GameObject& o);
  // The traffic and pick-ups among the engine's objects, in creation order.
  const std::vector<Candidate>& candidates(const Engine& engine);
  void drive(Engine& engine, ScriptTarget& input, playerCarControl& car);
  void playAgain(Engine& engine, ScriptTarget& input);
  void setKey(ScriptTarget& input, const char* key, bool& held, bool want);
  void releaseAll(ScriptTarget& input);

  Ref<playerCarControl> car_;
  bool nitrousHeld_ = false;
  bool brakeHeld_ = false;
  int nitrousIdleFrames_ = 0;
  float tilt_ = 0;
  // The PlayAgain press: the button must hold still for a frame (it slides in),
  // the release follows the press one frame later at the same point.
  std::optional<Vec2> pressedAt_;
  std::optional<Vec2> lastSeenAt_;
  double nextPressAt_ = 0;
  // Kept from frame to frame for their capacity, and what each object is, by
  // its handle slot.
  std::vector<Obstacle> traffic_, pickups_;
  std::unique_ptr<PlanScratch> scratch_;
  std::vector<KnownKind> kinds_;
  std::vector<Candidate> candidates_;
  std::uint64_t candidatesEpoch_ = 0;
  bool candidatesStale_ = true;
};

}  // namespace qv
