// Where raw input enters the engine: the desktop front end, the scenario
// runner's script and tests all feed the same calls.
#pragma once

#include <string_view>

#include "platform/core/math.h"

namespace qv {

// Pixel positions have their origin at the bottom left of the screen; a front
// end with a top-left origin flips y before calling.
class InputSink {
 public:
  virtual ~InputSink() = default;
  // The primary pointer: mouse button 0 or the first touch.
  virtual void pointerDown(float x, float y) = 0;
  virtual void pointerUp(float x, float y) = 0;
  virtual void pointerMove(float x, float y) = 0;
  // One finger of a touch screen, by the front end's id for it. Each finger is
  // its own pointer; the first one down while none is held is also the
  // primary pointer, until it lifts.
  virtual void touchDown(int id, float x, float y) = 0;
  virtual void touchUp(int id, float x, float y) = 0;
  virtual void touchMove(int id, float x, float y) = 0;
  // Other mouse buttons (1 right, 2 middle); button 0 is the primary pointer.
  virtual void mouseButtonDown(int button, float x, float y) = 0;
  virtual void mouseButtonUp(int button, float x, float y) = 0;
  // Keys by name ("Up", "Space", "Escape", "P", ...); "Back" is Escape.
  virtual void keyDown(std::string_view name) = 0;
  virtual void keyUp(std::string_view name) = 0;
  // Device tilt in g; x positive when tilted towards +x.
  virtual void setAcceleration(Vec3 g) = 0;
};

}  // namespace qv
