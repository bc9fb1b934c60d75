// DOM key codes name physical keys whatever the keyboard layout, as SDL's key
// symbols do for the window game.
#include "web/browser_input.h"

#include <array>
#include <cmath>
#include <utility>

namespace qv {

std::string_view keyNameForCode(std::string_view code) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view kDigits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                                 "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return kLetters.substr(static_cast<std::size_t>(code[3] - 'A'), 1);
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return kDigits[code[5] - '0'];
  static constexpr std::string_view kFunction[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                   "F7", "F8", "F9", "F10", "F11", "F12"};
  for (std::string_view f : kFunction)
    if (code == f) return f;
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kNamed{{
      {"ArrowUp", "Up"},         {"ArrowDown", "Down"},         {"ArrowLeft", "Left"},
      {"ArrowRight", "Right"},   {"Space", "Space"},            {"Escape", "Escape"},
      {"BrowserBack", "Escape"}, {"Enter", "Return"},           {"NumpadEnter", "Return"},
      {"Backspace", "Backspace"}, {"Tab", "Tab"},               {"Delete", "Delete"},
      {"Insert", "Insert"},      {"Home", "Home"},              {"End", "End"},
      {"PageUp", "PageUp"},      {"PageDown", "PageDown"},      {"ShiftLeft", "LeftShift"},
      {"ShiftRight", "RightShift"}, {"ControlLeft", "LeftControl"}, {"ControlRight", "RightControl"},
      {"AltLeft", "LeftAlt"},    {"AltRight", "RightAlt"},      {"ContextMenu", "Menu"},
  }};
  for (auto [dom, name] : kNamed)
    if (code == dom) return name;
  return {};
}

Vec3 motionToAcceleration(Vec3 g, int screenAngle) noexcept {
  // The sensor gives the reaction to gravity (flat, face up: +z); the engine
  // wants the pull itself, in g, as the window game's sensor path does.
  constexpr float kStandardGravity = 9.80665f;
  const Vec3 d = g * (-1.0f / kStandardGravity);
  // Quarter turns exactly, so that a phone held level reads exactly level.
  switch (((screenAngle % 360) + 360) % 360) {
    case 90:
      return {-d.y, d.x, d.z};
    case 180:
      return {-d.x, -d.y, d.z};
    case 270:
      return {d.y, -d.x, d.z};
    default:
      return d;
  }
}

void PointerRoutes::handle(PointerPhase phase, int id, Vec2 topLeft, Vec2 bottomLeft) {
  OverlayView* v = overlayView ? overlayView() : nullptr;
  if (phase == PointerPhase::Down) {
    if (owners_.contains(id)) return;
    Owner owner = Owner::Game;
    if (v && (v->overlayPointer(true, topLeft) || v->overlayCoversAll()))
      owner = Owner::Overlay;
    else if (leaderboardsShown && leaderboardsShown())
      owner = Owner::Leaderboards;
    owners_[id] = owner;
    if (owner == Owner::Game) game_.touchDown(id, bottomLeft.x, bottomLeft.y);
    return;
  }
  const auto it = owners_.find(id);
  if (it == owners_.end()) return;  // never pressed here, or let go of with everything else
  const Owner owner = it->second;
  if (phase == PointerPhase::Move) {
    if (owner == Owner::Game) game_.touchMove(id, bottomLeft.x, bottomLeft.y);
    return;
  }
  owners_.erase(it);
  switch (owner) {
    case Owner::Game:
      game_.touchUp(id, bottomLeft.x, bottomLeft.y);
      break;
    case Owner::Overlay:
      if (v) v->overlayPointer(false, topLeft);
      break;
    case Owner::Leaderboards:
      if (hideLeaderboards) hideLeaderboards();
      break;
  }
}

}  // namespace qv
