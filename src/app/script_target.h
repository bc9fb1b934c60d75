// What a scenario script (or the autopilot) can do to the running game: one
// operation per action. The runner composes the script's commands from these
// (tap = pointerDown, then pointerUp one frame later at the same point).
// An operation that cannot be carried out says why to its implementer (the
// runner: a "file:line: ..." line and exit status 3) and does nothing else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/setting_value.h"
#include "platform/core/clock.h"
#include "platform/core/math.h"

namespace qv {

class ScriptTarget {
 public:
  virtual ~ScriptTarget() = default;

  // The screen point (pixels, origin bottom left) of the centre of the collider
  // of the active object `name`, through the highest-depth camera that renders
  // it; empty when there is none.
  virtual std::optional<Vec2> screenPointOf(std::string_view name) = 0;
  // Primary pointer, pixels with the origin at the bottom left.
  virtual void pointerDown(Vec2 pixels) = 0;
  virtual void pointerUp(Vec2 pixels) = 0;
  // Keys by the input's names (Up, Space, Escape, ...).
  virtual void keyDown(std::string_view key) = 0;
  virtual void keyUp(std::string_view key) = 0;
  // The accelerometer from now on, in g; without y and z they keep their values.
  virtual void tilt(float x, std::optional<float> y, std::optional<float> z) = 0;
  // An immediate-GUI press and release, pixels with the origin at the top left.
  virtual void guiClick(Vec2 pixels) = 0;
  // Clicks the widget button `name`.
  virtual void uiClick(std::string_view name) = 0;
  // The device's local date, time and zone.
  virtual void setClock(DateTime when) = 0;
  virtual void setNetwork(bool reachable) = 0;
  // The outcome the test-mode ad network gives to its requests of that format
  // from now on (e.g. vantor rewarded complete).
  virtual void scriptAds(std::string_view network, std::string_view format, std::string_view result) = 0;
  // Prints one JSON line with the state snapshot.
  virtual void dump() = 0;

  // ---- beyond the device: what a tester steers and watches
  // The primary pointer moves while held (a drag), pixels with the origin at
  // the bottom left.
  virtual void pointerMove(Vec2 pixels) = 0;
  // Through the game's settings store, as the game itself writes.
  virtual void setSetting(const SettingAssignment& setting) = 0;
  virtual void unsetSetting(std::string_view key) = 0;
  // These objects are shown in every following dump.
  virtual void watch(const std::vector<std::string>& names) = 0;
  // The host activity's method fails (throws) from now on, or works again.
  virtual void setHostFault(std::string_view method, bool failing) = 0;
  // Outcomes for the next attempts of that network and format, one each, their
  // callbacks `afterSeconds` of game time late (none: as the network would).
  virtual void queueAds(std::string_view network, std::string_view format, const std::vector<std::string>& load,
                        const std::vector<std::string>& show, std::optional<double> afterSeconds) = 0;
  // What the stand-in ad server answers for a format's configuration from now on.
  virtual void setAdReply(std::string_view format, std::string_view body) = 0;
  // HTTP replies are kept back from the game, or handed over.
  virtual void holdHttp(bool hold) = 0;
  // The game's time scale, for `seconds` of real time when given (then the
  // scale from before comes back, unless the game changed it meanwhile).
  virtual void setTimeScale(float scale, std::optional<double> seconds) = 0;
  // Ends the run after this frame's commands.
  virtual void quit() = 0;
};

}  // namespace qv
