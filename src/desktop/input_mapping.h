// The parts of desktop input that need no window: SDL key codes to the
// engine's key names and the stick tilt (the SDL-free rest is input_shaping.h).
#pragma once

#include <SDL.h>

#include <string_view>

#include "desktop/input_shaping.h"
#include "platform/core/math.h"

namespace qv {

// The engine's name for a key ("Up", "Space", "A", "Alpha1", ...), or empty
// for keys the game has no name for.
[[nodiscard]] std::string_view keyNameFor(SDL_Keycode key);

// A gamepad stick axis (-32768..32767) as -1..1 with a dead zone at rest.
[[nodiscard]] float stickValue(Sint16 raw) noexcept;

}  // namespace qv
