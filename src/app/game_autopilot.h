// The autopilot of a driving run. Its planning is plain functions of what it
// sees, so that the choice of a lane can be checked without a scene.
#pragma once

#include <optional>
#include <vector>

#include "app/autopilot.h"
#include "platform/math.h"
#include "platform/ref.h"

class playerCarControl;

namespace qv {

class GameObject;

// Traffic as the planner sees it: the box across (x) and along (z) the road,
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
  // Seconds until the first contact on the way to targetX; empty when none
  // within the horizon.
  std::optional<float> contactIn;
};

// Looks `horizon` seconds ahead and picks the x to head for: no contact if
// any lane allows it (nearest such, then nearest the middle of the road),
// else the one whose contact comes latest.
[[nodiscard]] Plan planLane(const Vehicle& car, const std::vector<Obstacle>& traffic, float horizon);
// Seconds until the vehicle, heading for targetX at full tilt, first touches
// the obstacle within the horizon; empty when it does not.
[[nodiscard]] std::optional<float> contactTime(const Vehicle& car, float targetX, const Obstacle& o, float horizon);

class GameAutopilot final : public Autopilot {
 public:
  void beforeFrame(Engine& engine, ScriptTarget& input) override;

 private:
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
};

}  // namespace qv
