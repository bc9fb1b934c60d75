// Event translation. Positions are mapped through the letterbox so that the
// game sees its own picture's pixels whatever the window's size.
#include "desktop/sdl_input.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace qv {

SdlInput::SdlInput(Engine& engine) : engine_(engine) {
  // The subsystems are optional: a machine without joysticks or sensors plays
  // with the keyboard.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) openSensor();
}

SdlInput::~SdlInput() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (sensor_) SDL_SensorClose(sensor_);
  if (SDL_WasInit(SDL_INIT_SENSOR)) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::openController(int index) {
  if (!SDL_IsGameController(index)) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(index)) controllers_.push_back(c);
}

void SdlInput::openSensor() {
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      sensor_ = SDL_SensorOpen(i);
      if (sensor_) return;
    }
}

void SdlInput::releaseAll() {
  engine_.get<Input>().releaseAll();
  keys_.reset();
  keyLeftA_ = keyLeftArrow_ = keyRightD_ = keyRightArrow_ = padLeft_ = padRight_ = false;
  stick_ = 0;
  triggerL_ = triggerR_ = false;
}

OverlayView* SdlInput::view() {
  OverlayView* v = overlayView ? overlayView() : nullptr;
  const bool covered = v && v->overlayCoversAll();
  if (covered && !covered_) releaseAll();
  covered_ = covered;
  return v;
}

void SdlInput::pointer(Uint8 button, bool down, Sint32 x, Sint32 y) {
  // Only the Input system is fed: widgets and the immediate GUI take their
  // pointer from it, so a click reaches each of them exactly once.
  const Vec2 bl = box_.toBottomLeft(static_cast<float>(x) * scale_, static_cast<float>(y) * scale_);
  Input& in = engine_.get<Input>();
  if (button == SDL_BUTTON_LEFT) {
    if (down)
      in.pointerDown(bl.x, bl.y);
    else
      in.pointerUp(bl.x, bl.y);
    return;
  }
  const int b = button == SDL_BUTTON_RIGHT ? 1 : button == SDL_BUTTON_MIDDLE ? 2 : -1;
  if (b < 0) return;
  if (down)
    in.mouseButtonDown(b, bl.x, bl.y);
  else
    in.mouseButtonUp(b, bl.x, bl.y);
}

void SdlInput::key(const char* name, bool down) {
  Input& in = engine_.get<Input>();
  if (down)
    in.keyDown(name);
  else
    in.keyUp(name);
}

bool SdlInput::takenByCover(const SDL_Event& e, OverlayView& v) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT)
        v.overlayPointer(e.type == SDL_MOUSEBUTTONDOWN, box_.toTopLeft(static_cast<float>(e.button.x) * scale_,
                                                                       static_cast<float>(e.button.y) * scale_));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_F11) return false;  // the window's, not the game's
      if (!e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) v.overlayKey("Escape", e.type == SDL_KEYDOWN);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
        v.overlayKey("Escape", e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      return true;
    default:
      // Motion, sensors and devices coming and going keep their course.
      return false;
  }
}

void SdlInput::handle(const SDL_Event& e) {
  if (OverlayView* v = view(); v && v->overlayCoversAll() && takenByCover(e, *v)) return;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A view drawn over the game (a banner) lies over the leaderboard table too.
      if (OverlayView* v = view(); v && e.button.button == SDL_BUTTON_LEFT &&
                                   v->overlayPointer(down, box_.toTopLeft(static_cast<float>(e.button.x) * scale_,
                                                                          static_cast<float>(e.button.y) * scale_)))
        return;
      if (overlayOpen && overlayOpen()) {
        if (!down && e.button.button == SDL_BUTTON_LEFT && closeOverlay) closeOverlay();
        return;
      }
      pointer(e.button.button, down, e.button.x, e.button.y);
      return;
    }
    case SDL_MOUSEMOTION: {
      const Vec2 bl =
          box_.toBottomLeft(static_cast<float>(e.motion.x) * scale_, static_cast<float>(e.motion.y) * scale_);
      engine_.get<Input>().pointerMove(bl.x, bl.y);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (e.key.repeat) return;
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_F11) {
        if (down && onToggleFullscreen) onToggleFullscreen();
        return;
      }
      if (k == SDLK_ESCAPE && overlayOpen && overlayOpen()) {
        if (!down && closeOverlay) closeOverlay();
        return;
      }
      // Escape (still the back key) and P pause and resume a run, as a
      // gamepad's Start does.
      if ((k == SDLK_ESCAPE || k == SDLK_p) && !down && onPause) onPause();
      if (k == SDLK_LEFT) keyLeftArrow_ = down;
      if (k == SDLK_a) keyLeftA_ = down;
      if (k == SDLK_RIGHT) keyRightArrow_ = down;
      if (k == SDLK_d) keyRightD_ = down;
      const std::string_view name = keyNameFor(k);
      if (!name.empty()) key(name.data(), down);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      openController(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          controllers_.erase(it);
          stick_ = 0;
          break;
        }
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_ = stickValue(e.caxis.value);
      // Triggers work as the brake and nitrous buttons, with an edge at half travel.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        bool& held = left ? triggerL_ : triggerR_;
        const bool now = e.caxis.value > 16384;
        if (now != held) key(left ? kBrakeKey : kNitrousKey, held = now);
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          key(kBrakeKey, down);
          break;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          key(kNitrousKey, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          key("Up", down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          key("Down", down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          padLeft_ = down;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          padRight_ = down;
          break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
          key("Escape", down);
          break;
        case SDL_CONTROLLER_BUTTON_START:
          if (!down && onPause) onPause();
          break;
        default:
          break;
      }
      return;
    }
    case SDL_SENSORUPDATE:
      if (sensor_ && e.sensor.which == SDL_SensorGetInstanceID(sensor_)) {
        // SDL reports the reaction to gravity in m/s^2 (flat, face up: +z);
        // the engine wants g with a face-up device reading (0, 0, -1).
        sensorG_ = Vec3{-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]} / SDL_STANDARD_GRAVITY;
        sensorSeen_ = true;
      }
      return;
    default:
      return;
  }
}

void SdlInput::frame(float dt) {
  view();
  Input& in = engine_.get<Input>();
  if (sensorSeen_) {
    in.setAcceleration(sensorG_);
    lastTilt_ = sensorG_.x;
    return;
  }
  keys_.setLeft(keyLeftA_ || keyLeftArrow_ || padLeft_);
  keys_.setRight(keyRightD_ || keyRightArrow_ || padRight_);
  const float ramp = keys_.advance(dt);
  const float t = std::abs(stick_) > std::abs(ramp) ? stick_ : ramp;
  // Fed only on change, so the input queue is not filled with equal readings.
  if (!fed_ || t != lastTilt_) in.setAcceleration(tiltToAcceleration(t));
  fed_ = true;
  lastTilt_ = t;
}

}  // namespace qv
