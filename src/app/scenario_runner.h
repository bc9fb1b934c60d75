// The headless scenario runner: a fixed frame time, a scripted device, and
// JSON state dumps on stdout.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/sdk/local_ad_server.h"
#include "app/app_options.h"
#include "app/autopilot.h"
#include "app/run_stats.h"
#include "app/script_player.h"
#include "app/script_target.h"

namespace qv {

class Engine;
class FakeClock;
class DesktopHostActivity;
class GameInspection;
class GameTour;
class TesterView;

// What the runner takes from the rest of the program; tests replace them.
struct RunnerHooks {
  // Registers the build's scenes (default: registerContent).
  std::function<void(Engine&)> content;
  // Makes the autopilot for --autopilot (default: makeAutopilot, or
  // makeHumanDriver for --autopilot human).
  std::function<std::unique_ptr<Autopilot>(Engine&)> autopilot;
  // Runs after the runner's services are installed and before the first scene,
  // e.g. for a test to put a fake in place.
  std::function<void(Engine&)> configure;
};

class ScenarioRunner final : public ScriptTarget {
 public:
  ScenarioRunner(AppOptions options, RunnerHooks hooks, std::ostream& out, std::ostream& err);
  ~ScenarioRunner() override;
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  // Parses the script, sets up the engine, runs the frames; the exit status.
  int run();

  // ScriptTarget
  std::optional<Vec2> screenPointOf(std::string_view name) override;
  void pointerDown(Vec2 pixels) override;
  void pointerUp(Vec2 pixels) override;
  void keyDown(std::string_view key) override;
  void keyUp(std::string_view key) override;
  void tilt(float x, std::optional<float> y, std::optional<float> z) override;
  void guiClick(Vec2 pixels) override;
  void uiClick(std::string_view name) override;
  void setClock(DateTime when) override;
  void setNetwork(bool reachable) override;
  void scriptAds(std::string_view network, std::string_view format, std::string_view result) override;
  void dump() override;
  void quit() override;
  void pointerMove(Vec2 pixels) override;
  void setSetting(const SettingAssignment& setting) override;
  void unsetSetting(std::string_view key) override;
  void watch(const std::vector<std::string>& names) override;
  void setHostFault(std::string_view method, bool failing) override;
  void queueAds(std::string_view network, std::string_view format, const std::vector<std::string>& load,
                const std::vector<std::string>& show, std::optional<double> afterSeconds) override;
  void setAdReply(std::string_view format, std::string_view body) override;
  void holdHttp(bool hold) override;
  void setTimeScale(float scale, std::optional<double> seconds) override;

  // The current command (or autopilot action) could not be carried out: one
  // line "file:line: command: why" on the error stream, and exit status 3.
  void fail(std::string_view why);

 private:
  int setUp();
  void tickFrame();
  void syncClock();
  // A `timescale S SECONDS` or `hold` whose time is over gives the scale back.
  void endTimedScale();
  [[nodiscard]] bool finished() const;

  AppOptions options_;
  RunnerHooks hooks_;
  std::ostream& out_;
  std::ostream& err_;
  ScriptPlayer player_;
  bool piloting_ = false;  // the autopilot is acting, not the script
  bool quit_ = false;
  int failures_ = 0;

  std::unique_ptr<Engine> engine_;
  FakeClock* clock_ = nullptr;
  DateTime clockBase_;
  double clockSetAt_ = 0;
  std::unique_ptr<Autopilot> autopilot_;
  GameTour* tour_ = nullptr;  // the autopilot, when it is the tour
  std::shared_ptr<DesktopHostActivity> host_;
  std::unique_ptr<GameInspection> inspection_;
  std::unique_ptr<TesterView> testerView_;
  struct TimedScale {
    double until = 0;    // real seconds
    float set = 0;       // the scale the script set
    float restore = 1;   // the scale from before
  };
  std::optional<TimedScale> timedScale_;
  std::unique_ptr<LocalAdServer> adServer_;
  Vec3 accel_;  // the last tilt, so that `tilt X` keeps Y and Z
  long long frames_ = 0;
  double now_ = 0;  // real seconds since the start
  double nextSampleAt_ = 0;
  RunStats stats_;
};

// Runs the headless game as `quorvane --headless ...` does; the exit status.
[[nodiscard]] int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err, RunnerHooks hooks = {});

}  // namespace qv
