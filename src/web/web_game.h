// The browser game: a WebGL 2 context on the page's canvas, the shared OpenGL
// passes, Web Audio, pointer, key and motion input from the page, and the
// frame loop on the browser's animation frames.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "desktop/gl_resources.h"
#include "desktop/overlay_view.h"
#include "platform/core/math.h"
#include "web/browser_input.h"

namespace qv {

class Engine;
class GlRenderer;
class GlOverlay;
class DesktopHostActivity;
class GameInspection;

struct WebConfig {
  bool persistentStorage = true;
  std::string adServer;              // base address; empty: the page's own origin gives none
  std::optional<std::string> scene;  // else build index 0
  std::uint64_t seed = 0;
  std::optional<double> fixedDelta;  // seconds per frame; else real time
  std::optional<std::string> screenshot;
  double screenshotAt = 0;
};

class WebGame {
 public:
  explicit WebGame(WebConfig config);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Makes the context, the engine and the first scene; false with `error` set
  // when the page cannot run the game (no WebGL 2 above all).
  bool open(std::string& error);
  // One animation frame; dtMs from the browser's clock.
  void frame(double dtMs);

  // A pointer (the mouse or one finger) in canvas pixels, origin top left.
  // Each reaches the game as a pointer of its own; the first one down is also
  // the primary pointer.
  void pointer(PointerPhase phase, int id, float x, float y);
  void key(std::string_view domCode, bool down);
  void motion(Vec3 includingGravity);
  void orientation(int screenAngle) { screenAngle_ = screenAngle; }
  void setHidden(bool hidden);
  // Every key and pointer let go of, as when the window game loses focus.
  void releaseAll();

  [[nodiscard]] Engine& engine() { return *engine_; }
  [[nodiscard]] bool paused() const noexcept { return paused_; }
  // The game's picture inside the canvas, in canvas pixels.
  [[nodiscard]] const Letterbox& view() const noexcept { return frame_.box; }
  [[nodiscard]] double gameSeconds() const noexcept { return elapsed_; }
  [[nodiscard]] long long frames() const noexcept { return frames_; }

 private:
  void layout(int width, int height);
  OverlayView* overlayView();
  Vec2 topLeft(float x, float y) const { return frame_.box.toTopLeft(x, y); }

  WebConfig config_;
  int context_ = 0;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GlResources> resources_;
  GlFrame frame_;
  GlRenderer* renderer_ = nullptr;
  GlOverlay* overlay_ = nullptr;
  std::shared_ptr<DesktopHostActivity> host_;
  std::unique_ptr<GameInspection> inspection_;
  bool paused_ = false;
  bool covered_ = false;
  bool shotRequested_ = false;
  double elapsed_ = 0;
  long long frames_ = 0;
  // Fingers and the mouse now down, each with what it pressed.
  std::unique_ptr<PointerRoutes> pointers_;
  TiltRamp keys_;
  bool left_[2] = {false, false}, right_[2] = {false, false};  // arrow, letter
  bool motionSeen_ = false;
  Vec3 motion_{0, 0, -1};
  int screenAngle_ = 0;
  bool fed_ = false;
  Vec3 lastFed_{0, 0, -1};
};

}  // namespace qv
