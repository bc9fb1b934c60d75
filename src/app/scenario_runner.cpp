// The headless run: engine set-up, the fixed-step frame loop, and the script's
// commands applied at the frames whose time has reached them.
#include "app/scenario_runner.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <ostream>
#include <system_error>

#include "app/settings_factory.h"
#include "app/state_dump.h"
#include "content/content.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/process_state.h"
#include "platform/random.h"
#include "platform/widget_system.h"

namespace qv {
namespace {

// As in the script player: "1.0" is reached at frame 60 of 1/60 s.
constexpr double kTimeSlack = 1e-9;

volatile std::sig_atomic_t gInterrupted = 0;
void onInterrupt(int) { gInterrupted = 1; }

// Ctrl-C or a TERM ends the run after the frame, with the stats still printed.
class InterruptGuard {
 public:
  InterruptGuard() {
    gInterrupted = 0;
    oldInt_ = std::signal(SIGINT, onInterrupt);
    oldTerm_ = std::signal(SIGTERM, onInterrupt);
  }
  ~InterruptGuard() {
    std::signal(SIGINT, oldInt_);
    std::signal(SIGTERM, oldTerm_);
  }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  void (*oldInt_)(int) = SIG_DFL;
  void (*oldTerm_)(int) = SIG_DFL;
};

std::string sceneNames(const SceneList& scenes) {
  std::string s;
  for (int i = 0; i < scenes.size(); ++i) s += (i ? ", " : "") + scenes.name(i);
  return s;
}

}  // namespace

ScenarioRunner::ScenarioRunner(AppOptions options, RunnerHooks hooks, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), hooks_(std::move(hooks)), out_(out), err_(err) {
  if (!hooks_.content) hooks_.content = [](Engine& e) { registerContent(e); };
  if (!hooks_.autopilot) hooks_.autopilot = [](Engine& e) { return makeAutopilot(e); };
}

ScenarioRunner::~ScenarioRunner() {
  autopilot_.reset();
  engine_.reset();
  resetProcessState();
}

int ScenarioRunner::run() {
  // The whole script is checked before anything starts, so a typo on the last
  // line does not cost a long run.
  if (options_.script) {
    ScriptParse parse = loadScenarioScript(*options_.script);
    if (!parse.ok()) {
      for (const auto& e : parse.errors) err_ << e << '\n';
      err_ << "quorvane: the script has " << parse.errors.size() << " error" << (parse.errors.size() == 1 ? "" : "s")
           << "; nothing was run\n";
      return kExitUsage;
    }
    player_ = ScriptPlayer(std::move(parse.script));
  }
  if (int status = setUp(); status != kExitOk) return status;

  InterruptGuard interrupts;
  stats_ = RunStats();
  stats_.sampleLive(engine_->liveObjectCount());
  for (;;) {
    now_ = static_cast<double>(frames_) * options_.dt;
    player_.applyDue(now_, *this);
    if (quit_ || gInterrupted || finished()) break;
    if (autopilot_) {
      piloting_ = true;
      autopilot_->beforeFrame(*engine_, *this);
      piloting_ = false;
    }
    tickFrame();
    if (engine_->quitRequested()) break;
  }
  if (gInterrupted) err_ << "quorvane: interrupted at t=" << now_ << "\n";
  if (options_.stats) stats_.print(out_, frames_, engine_->time().time);
  out_.flush();
  return failures_ ? kExitCommandFailed : kExitOk;
}

int ScenarioRunner::setUp() {
  resetProcessState();
  engine_ = std::make_unique<Engine>();
  Engine& e = *engine_;

  const std::filesystem::path dir = options_.dataDir ? *options_.dataDir : defaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    err_ << "quorvane: cannot use the data folder " << dir.string() << ": " << (ec ? ec.message() : "not a folder")
         << "\n";
    return kExitCannotStart;
  }
  e.set<SettingsStore>(openGameSettings(dir));
  e.set<Random>(std::make_unique<Random>(options_.seed));
  clockBase_ = SystemClock().now();
  clockSetAt_ = 0;
  auto clock = std::make_unique<FakeClock>(clockBase_);
  clock_ = clock.get();
  e.set<Clock>(std::move(clock));
  e.set<Analytics>(std::make_unique<RecordingAnalytics>());
  // TODO(screen): report options_.screenWidth x options_.screenHeight through the
  // screen service once cameras and rendering are on main.
  // TODO(ads): hand options_.adServer to the ad mediation engine once it is on main.
  if (options_.adServer) notAvailable("--ad-server", "the ad mediation engine");
  if (options_.screenWidth != 800 || options_.screenHeight != 480) notAvailable("--screen", "the screen service");
  if (hooks_.configure) hooks_.configure(e);

  hooks_.content(e);
  if (e.scenes().size() == 0) {
    err_ << "quorvane: this build has no scenes (the content registered none)\n";
    return kExitCannotStart;
  }
  int index = 0;
  if (options_.scene) {
    auto found = e.scenes().resolve(*options_.scene);
    if (!found) {
      err_ << "quorvane: --scene: no scene named '" << *options_.scene << "' (scenes: " << sceneNames(e.scenes())
           << ")\n";
      return kExitUsage;
    }
    index = *found;
  }
  if (options_.autopilot) {
    autopilot_ = hooks_.autopilot(e);
    if (!autopilot_) {
      err_ << "quorvane: --autopilot: no autopilot is built into this program yet\n";
      return kExitCannotStart;
    }
  }
  if (!e.start(index)) {
    err_ << "quorvane: the scene '" << e.scenes().name(index) << "' could not be started\n";
    return kExitCannotStart;
  }
  return kExitOk;
}

bool ScenarioRunner::finished() const {
  if (options_.seconds) return now_ + kTimeSlack >= *options_.seconds;
  // Without --seconds a script ends the run once its last command has been
  // applied and has had a frame to show its effect.
  if (options_.script) return player_.done();
  return false;
}

void ScenarioRunner::tickFrame() {
  const auto begin = std::chrono::steady_clock::now();
  engine_->tick(static_cast<float>(options_.dt));
  const auto end = std::chrono::steady_clock::now();
  ++frames_;
  player_.frameRan();
  now_ = static_cast<double>(frames_) * options_.dt;
  syncClock();
  stats_.frame(std::chrono::duration<double>(end - begin).count(), engine_->liveObjectCount());
}

void ScenarioRunner::syncClock() {
  // Set from the base rather than advanced per frame, so that 1/60 s steps do
  // not drift by a rounded microsecond each.
  const auto micros = std::llround((now_ - clockSetAt_) * 1e6);
  clock_->set({clockBase_.unixMicros + micros, clockBase_.utcOffsetMinutes});
}

void ScenarioRunner::fail(std::string_view why) {
  ++failures_;
  err_ << (piloting_ ? std::string("autopilot") : player_.context()) << ": " << why << "\n";
}

void ScenarioRunner::notAvailable(std::string_view what, std::string_view pending) {
  if (!warned_.emplace(what).second) return;
  err_ << "quorvane: warning: " << what << " is not available yet (waiting for " << pending << "); ignored\n";
}

// ---------------------------------------------------------------- ScriptTarget

std::optional<Vec2> ScenarioRunner::screenPointOf(std::string_view name) {
  if (!engine_->find(name)) {
    fail("no active object named '" + std::string(name) + "'");
    return std::nullopt;
  }
  // TODO(cameras, physics): the centre of the object's collider through the
  // highest-depth camera that renders it.
  notAvailable("pointing at an object (tap, down, up NAME)", "cameras and colliders");
  return std::nullopt;
}

void ScenarioRunner::pointerDown(Vec2) {
  // TODO(input): qv::Input's primary pointer goes down at the point.
  notAvailable("the pointer (tap, down, up, down-at, up-at)", "qv::Input");
}

void ScenarioRunner::pointerUp(Vec2) {
  // TODO(input): qv::Input's primary pointer goes up at the point.
  notAvailable("the pointer (tap, down, up, down-at, up-at)", "qv::Input");
}

void ScenarioRunner::keyDown(std::string_view) {
  // TODO(input): qv::Input key down by name.
  notAvailable("keys (key, key-down, key-up, back)", "qv::Input");
}

void ScenarioRunner::keyUp(std::string_view) {
  // TODO(input): qv::Input key up by name.
  notAvailable("keys (key, key-down, key-up, back)", "qv::Input");
}

void ScenarioRunner::tilt(float, std::optional<float>, std::optional<float>) {
  // TODO(input): qv::Input's accelerometer reading from now on.
  notAvailable("tilt", "qv::Input");
}

void ScenarioRunner::guiClick(Vec2) {
  // TODO(immediate GUI): a pointer-down and a pointer-up GUI event at the point.
  notAvailable("gui-click", "the immediate GUI");
}

void ScenarioRunner::uiClick(std::string_view name) {
  if (!engine_->get<WidgetSystem>().clickButton(name))
    fail("no clickable widget button on an active object named '" + std::string(name) + "'");
}

void ScenarioRunner::setClock(DateTime when) {
  clockBase_ = when;
  clockSetAt_ = now_;
  syncClock();
}

void ScenarioRunner::setNetwork(bool) {
  // TODO(device): the device queries' network reachability.
  notAvailable("network", "the device queries service");
}

void ScenarioRunner::scriptAds(std::string_view, std::string_view, std::string_view) {
  // TODO(ads): the test-mode ad networks' scripted results; fail() for an
  // unknown network, format or result.
  notAvailable("ads", "the test-mode ad networks");
}

void ScenarioRunner::dump() {
  // Text from the game is not checked for UTF-8; a bad byte must not end the run.
  out_ << stateSnapshot(*engine_, now_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

void ScenarioRunner::quit() { quit_ = true; }

int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err, RunnerHooks hooks) {
  ScenarioRunner runner(options, std::move(hooks), out, err);
  return runner.run();
}

}  // namespace qv
