// A driver for measuring how long runs last when a person plays them. It knows
// only what the main camera shows, acts on a vehicle a reaction time after the
// vehicle comes into view, tilts no further and no quicker than a hand turns a
// phone, misjudges a little, and after a crash taps "PlayAgain" as a person
// would. Like the autopilot it acts only through the actions a script has.
#pragma once

#include <cstdint>
#include <memory>

#include "app/autopilot.h"

namespace qv {

// What limits a person's play; the defaults are the driver's.
struct HumanLimits {
  // Seconds from a vehicle coming into view to the first steering it causes,
  // drawn anew for every vehicle.
  float reactionMin = 0.25f, reactionMax = 0.45f;
  // The largest tilt, in g: a phone turned about 45 degrees like a wheel.
  float maxTilt = 0.7f;
  // How fast the hand changes the tilt, g per second.
  float tiltRate = 3.0f;
  // A vehicle smaller than this on the screen (pixels, its larger side) goes
  // unnoticed.
  float minPixels = 3.0f;
  // Seconds a vehicle that left the picture is still kept in mind.
  float memory = 1.0f;
};

// The same seed plays the same way on the same run.
[[nodiscard]] std::unique_ptr<Autopilot> makeHumanDriver(std::uint64_t seed, HumanLimits limits = {});

}  // namespace qv
