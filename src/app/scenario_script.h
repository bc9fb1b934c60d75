// Scenario scripts: timed commands for the headless runner, one per line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/setting_value.h"
#include "platform/core/clock.h"

namespace qv {

enum class ScriptOp {
  Tap,
  Down,
  Up,
  DownAt,
  UpAt,
  Key,
  KeyDown,
  KeyUp,
  Back,
  Tilt,
  GuiClick,
  UiClick,
  Clock,
  Network,
  Ads,
  Dump,
  Quit,
  // What a tester steers and watches beyond the device (scenario_script_tester.cpp).
  Set,
  Unset,
  Watch,
  HostFail,
  HostOk,
  AdsQueue,
  AdReply,
  HttpHold,
  HttpRelease,
  Drag,
  TimeScale,
  Hold,
};

// The command's word in a script ("down-at").
[[nodiscard]] std::string_view scriptOpName(ScriptOp op);

struct ScriptCommand {
  double time = 0;  // real seconds since the start of the run
  ScriptOp op = ScriptOp::Dump;
  int line = 0;
  // tap/down/up/ui-click: object or widget name; key*: key name;
  // ads: network, format, result in args.
  std::string name;
  std::vector<std::string> args;
  // down-at/up-at/gui-click: pixels; tilt: the reading in g.
  float x = 0, y = 0, z = 0;
  bool hasYZ = false;  // tilt gave Y and Z
  bool on = false;     // network
  DateTime when;       // clock
  // set: the key in name; watch: the names in args; host fail/ok: the method
  // in name; ad-reply: the format in name, the body in args[0].
  SettingValue value;
  // ads NETWORK FORMAT load=.. show=.. after=..: the network and format in
  // args, the outcomes in load and show.
  std::vector<std::string> load, show;
  // drag: from (x, y) to (x2, y2); drag, timescale, hold: over `seconds`
  // (timescale without SECONDS: none, so it lasts).
  float x2 = 0, y2 = 0;
  double seconds = 0;
  bool hasSeconds = false;
};

struct ScenarioScript {
  std::string file;  // as named on the command line; used in messages
  std::vector<ScriptCommand> commands;
};

struct ScriptParse {
  // A file of garbage has a bad line every few bytes: past this many, the rest are counted.
  static constexpr std::size_t kErrorsKept = 100;
  ScenarioScript script;
  std::vector<std::string> errors;  // "file:line: message", in line order; the first kErrorsKept
  std::size_t errorsNotKept = 0;    // bad lines after those
  [[nodiscard]] std::size_t errorCount() const { return errors.size() + errorsNotKept; }
  [[nodiscard]] bool ok() const { return errorCount() == 0; }
};

// What loadScenarioScript reads at most. A script is a person's list of commands: anything
// near these sizes is some other file named by mistake (or /dev/zero), which must not be
// read into memory without end.
struct ScriptLimits {
  std::size_t maxBytes = std::size_t{16} << 20;
  std::size_t maxLineBytes = std::size_t{64} << 10;
};

// Parses a whole script; every bad line is reported, so a user fixes them all
// in one go.
[[nodiscard]] ScriptParse parseScenarioScript(std::string_view text, std::string file);
// Reads and parses a file; an unreadable file, or one past the limits, is one error
// ("file: cannot read the script: reason").
[[nodiscard]] ScriptParse loadScenarioScript(const std::filesystem::path& path, const ScriptLimits& limits = {});

}  // namespace qv
