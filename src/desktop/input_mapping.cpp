// Key names, keyboard tilt and the letterbox, kept apart from the SDL event
// loop so that they can be tested without a display.
#include "desktop/input_mapping.h"

#include <algorithm>
#include <cmath>

namespace qv {

// The names are views of string literals, so callers may keep them for the life of the program.
// Contiguous key ranges are tried first, then the switch.
std::string_view keyNameFor(SDL_Keycode key) {
  static constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                  "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static constexpr std::string_view kDigits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                                 "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
  static constexpr std::string_view kFunction[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                   "F7", "F8", "F9", "F10", "F11", "F12"};
  // SDL numbers the letter keys consecutively, so the distance from SDLK_a is the table index:
  // SDLK_c gives 2, hence "C".
  if (key >= SDLK_a && key <= SDLK_z) return kLetters[key - SDLK_a];
  if (key >= SDLK_0 && key <= SDLK_9) return kDigits[key - SDLK_0];
  // F13 and later keys lie outside this range and end up nameless in the default case.
  if (key >= SDLK_F1 && key <= SDLK_F12) return kFunction[key - SDLK_F1];
  switch (key) {
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_SPACE:
      return "Space";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_AC_BACK:
      return "Escape";  // a device's back key
    case SDLK_RETURN:
      return "Return";
    // Keypad Enter shares its name with the main key, so callers cannot tell them apart.
    case SDLK_KP_ENTER:
      return "Return";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_TAB:
      return "Tab";
    case SDLK_DELETE:
      return "Delete";
    case SDLK_INSERT:
      return "Insert";
    case SDLK_HOME:
      return "Home";
    case SDLK_END:
      return "End";
    case SDLK_PAGEUP:
      return "PageUp";
    case SDLK_PAGEDOWN:
      return "PageDown";
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_LCTRL:
      return "LeftControl";
    case SDLK_RCTRL:
      return "RightControl";
    case SDLK_LALT:
      return "LeftAlt";
    case SDLK_RALT:
      return "RightAlt";
    case SDLK_MENU:
      return "Menu";
    default:
      return {};
  }
}

float stickValue(Sint16 raw) noexcept {
  constexpr float kDeadZone = 0.15f;
  // The raw range is lopsided: -32768 / 32767 falls just below -1, and the max pulls it back.
  const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  // The dead zone works on the magnitude and copysign restores the direction: -0.575 becomes
  // (0.575 - 0.15) / 0.85 = 0.5, returned as -0.5.
  const float a = std::abs(v);
  if (a < kDeadZone) return 0;
  // Rescaled so the reading still starts at 0 just outside the dead zone.
  return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

}  // namespace qv
