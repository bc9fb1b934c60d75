// SDL2 events into the engine's input: the mouse (and the first touch, which
// SDL reports as the mouse) as the primary pointer, keys by name, tilt from an
// accelerometer or from the arrows, A/D and a gamepad's stick, and gamepad
// buttons as the run's keys.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "desktop/input_mapping.h"
#include "desktop/overlay_view.h"
#include "platform/core/math.h"

namespace qv {

class Engine;

class SdlInput {
 public:
  // Gamepad buttons of the run, as the keys the controls read.
  static constexpr const char* kBrakeKey = "Space";
  static constexpr const char* kNitrousKey = "RightControl";

  explicit SdlInput(Engine& engine);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The picture inside the window, in drawable pixels, and drawable pixels per
  // window unit (above 1 on high-density screens).
  void setView(const Letterbox& box, float pixelsPerPoint) {
    box_ = box;
    scale_ = pixelsPerPoint;
  }

  void handle(const SDL_Event& e);
  // Once a frame before the engine's tick: the tilt reading for the frame.
  void frame(float dt);

  // Focus lost: nothing stays held.
  void releaseAll();

  [[nodiscard]] bool hasAccelerometer() const noexcept { return sensor_ != nullptr; }
  [[nodiscard]] float tilt() const noexcept { return lastTilt_; }

  std::function<void()> onToggleFullscreen;
  // The gamepad's start button (the run's pause).
  std::function<void()> onPause;
  // While it returns true, a click or Escape closes the overlay instead of
  // reaching the game.
  std::function<bool()> overlayOpen;
  std::function<void()> closeOverlay;
  // What is drawn over the game and sees input first (the test ads); may
  // return null.
  std::function<OverlayView*()> overlayView;

 private:
  void pointer(Uint8 button, bool down, Sint32 x, Sint32 y);
  void key(const char* name, bool down);
  void openController(int index);
  void openSensor();
  // The view over the game, if any; when it begins to cover everything, the
  // game lets go of what was held, as on a phone when another window comes up.
  OverlayView* view();
  // While a view covers the game: hands it what it wants (the primary
  // pointer, the back key) and keeps the game's input from it. False for
  // events that keep their course.
  bool takenByCover(const SDL_Event& e, OverlayView& v);

  Engine& engine_;
  Letterbox box_;
  float scale_ = 1;
  TiltRamp keys_;
  bool keyLeftA_ = false, keyLeftArrow_ = false, keyRightD_ = false, keyRightArrow_ = false;
  bool padLeft_ = false, padRight_ = false;
  float stick_ = 0;
  bool triggerL_ = false, triggerR_ = false;
  std::vector<SDL_GameController*> controllers_;
  SDL_Sensor* sensor_ = nullptr;
  bool sensorSeen_ = false;
  Vec3 sensorG_{0, 0, -1};
  float lastTilt_ = 0;
  bool fed_ = false;
  bool covered_ = false;
};

}  // namespace qv
