// What the browser reports, as the engine reads it: DOM key codes as the
// engine's key names, and the motion sensor's reading in the screen's frame.
// Kept free of Emscripten so that the native tests check it.
#pragma once

#include <string_view>

#include "platform/core/math.h"

namespace qv {

// The engine's name for a KeyboardEvent.code ("ArrowUp" is "Up", "KeyA" is
// "A", "ControlRight" is "RightControl", "BrowserBack" is the back key), or
// empty for keys the game has no name for.
[[nodiscard]] std::string_view keyNameForCode(std::string_view code);

// DeviceMotionEvent.accelerationIncludingGravity (m/s^2, the device's own
// axes: x to the right of its natural portrait screen, y to its top, z out of
// the screen) as the engine's reading in g in the frame of the screen as it is
// shown, turned by `screenAngle` degrees (screen.orientation.angle: 90 is the
// phone turned to the left, 270 to the right). Flat, face up, reads (0, 0, -1);
// the right edge lowered gives a positive x.
[[nodiscard]] Vec3 motionToAcceleration(Vec3 includingGravity, int screenAngle) noexcept;

}  // namespace qv
