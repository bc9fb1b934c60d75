// What the browser reports, as the engine reads it: DOM key codes as the
// engine's key names, the motion sensor's reading in the screen's frame, and
// where each of the page's pointers goes. Kept free of Emscripten so that the
// native tests check it.
#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "desktop/overlay_view.h"
#include "platform/core/math.h"
#include "platform/input/input_sink.h"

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

enum class PointerPhase { Down = 0, Up = 1, Move = 2, Cancel = 3 };

// The page's pointers (the mouse, each finger by its pointer id) sent where
// each went down: a press belongs to whatever it landed on, and so do its
// moves and its release, whatever came up since. A view over everything takes
// every press; else a press the view takes is the view's, one made while the
// leaderboards show closes them when it lifts, and the rest reach the game,
// each finger a touch of its own, so lifting one lets go of nothing another holds.
class PointerRoutes {
 public:
  explicit PointerRoutes(InputSink& game) : game_(game) {}

  // Points in picture pixels: top-left origin for the view, bottom-left for the game.
  void handle(PointerPhase phase, int id, Vec2 topLeft, Vec2 bottomLeft);
  // Everything let go of at once (the page hidden, a view over everything):
  // later moves and releases of those pointers go nowhere.
  void clear() noexcept { owners_.clear(); }
  [[nodiscard]] std::size_t held() const noexcept { return owners_.size(); }

  // The view over the game now, or null; asked before each event, so it may clear().
  std::function<OverlayView*()> overlayView;
  std::function<bool()> leaderboardsShown;
  std::function<void()> hideLeaderboards;

 private:
  enum class Owner { Game, Overlay, Leaderboards };
  InputSink& game_;
  std::map<int, Owner> owners_;
};

}  // namespace qv
