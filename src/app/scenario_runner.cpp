// The headless run: engine set-up, the fixed-step frame loop, and the script's
// commands applied at the frames whose time has reached them.
#include "app/scenario_runner.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <ostream>

#include "ads/sdk/ad_services.h"
#include "ads/sdk/ad_settings.h"
#include "ads/sdk/vantor_ads_sdk.h"
#include "app/ad_server_choice.h"
#include "app/game_inspection.h"
#include "app/game_seed.h"
#include "app/game_tour.h"
#include "app/human_driver.h"
#include "app/screen_point.h"
#include "app/settings_factory.h"
#include "app/state_dump.h"
#include "app/tester_view.h"
#include "content/content.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/java_bridge.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/screen.h"
#include "platform/render/visibility_system.h"
#include "platform/services/analytics.h"
#include "platform/services/desktop_host_activity.h"
#include "platform/services/http_client.h"
#include "platform/sound/audio_system.h"
#include "platform/tweens/tween_system.h"
#include "platform/widgets/gui_system.h"
#include "platform/widgets/widget_system.h"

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
  if (!hooks_.autopilot)
    hooks_.autopilot = [human = options_.humanDriver, seed = headlessSeed(options_.seed)](Engine& e) {
      return human ? makeHumanDriver(seed) : makeAutopilot(e);
    };
}

ScenarioRunner::~ScenarioRunner() {
  autopilot_.reset();
  testerView_.reset();
  inspection_.reset();
  engine_.reset();
  host_.reset();
  resetProcessState();
}

int ScenarioRunner::run() {
  // The whole script is checked before anything starts, so a typo on the last
  // line does not cost a long run.
  if (options_.script) {
    ScriptParse parse = loadScenarioScript(*options_.script);
    if (!parse.ok()) {
      // The lines quote the script, which may hold any bytes.
      for (const auto& e : parse.errors) err_ << escapeControls(e) << '\n';
      if (parse.errorsNotKept)
        err_ << "quorvane: " << parse.errorsNotKept << " more bad line" << (parse.errorsNotKept == 1 ? "" : "s")
             << " not shown\n";
      const std::size_t count = parse.errorCount();
      err_ << "quorvane: the script has " << count << " error" << (count == 1 ? "" : "s") << "; nothing was run\n";
      return kExitUsage;
    }
    player_ = ScriptPlayer(std::move(parse.script));
  }
  if (int status = setUp(); status != kExitOk) return status;

  InterruptGuard interrupts;
  stats_ = RunStats();
  stats_.sampleLive(engine_->liveObjectCount());
  nextSampleAt_ = options_.sampleEvery ? *options_.sampleEvery : 0;
  for (;;) {
    now_ = static_cast<double>(frames_) * options_.dt;
    endTimedScale();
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
  if (options_.stats) {
    stats_.print(out_, engine_->time().time);
    if (tour_) printTour(out_, tour_->progress());
  }
  out_.flush();
  return failures_ ? kExitCommandFailed : kExitOk;
}

int ScenarioRunner::setUp() {
  resetProcessState();
  engine_ = std::make_unique<Engine>();
  Engine& e = *engine_;

  const std::optional<std::filesystem::path> prepared = prepareDataDir(options_.dataDir, err_);
  if (!prepared) return kExitCannotStart;
  const std::filesystem::path& dir = *prepared;
  e.set<SettingsStore>(openGameSettings(dir));
  e.set<Random>(std::make_unique<Random>(headlessSeed(options_.seed)));
  clockBase_ = SystemClock().now();
  clockSetAt_ = 0;
  auto clock = std::make_unique<FakeClock>(clockBase_);
  clock_ = clock.get();
  e.set<Clock>(std::move(clock));
  // The systems the desktop game installs, so that the game runs here as it
  // does there: without the visibility pass, for one, traffic left behind is
  // never told it went out of view and is never removed.
  installPresentationSystems(e);
  // Nothing is drawn here, so only the became-invisible callbacks need the pass.
  e.get<VisibilitySystem>().setListenersOnly(true);
  e.get<PhysicsWorld>();
  e.get<TweenSystem>();
  e.get<AudioSystem>();
  // Every part that lays out or hit-tests in pixels sees the same screen.
  e.get<Screen>().setSize(options_.screenWidth, options_.screenHeight);
  // Widgets and the immediate GUI follow the screen's size and take their
  // presses from the input, as on the device.
  e.get<GuiSystem>().setFollowInput(true);
  e.get<WidgetSystem>().setFollowInput(true);
  e.get<WidgetSystem>().setReferenceSize(
      {static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)});
  accel_ = e.get<Input>().acceleration();
  host_ = DesktopHostActivity::install(e.get<JavaBridge>(), dir);
  inspection_ = std::make_unique<GameInspection>(host_);
  testerView_ = std::make_unique<TesterView>();
  // Engines of this run take the widened allow-lists from their creation on.
  if (options_.allowNetworks) setAllowedAdNetworksOverride(*options_.allowNetworks);
  e.set<Analytics>(std::make_unique<RecordingAnalytics>());
  if (std::string why; !chooseAdServer(options_.adServer, adServer_, &why)) {
    err_ << "quorvane: --ad-server: " << why << "\n";
    return kExitCannotStart;
  }
  // Test-mode ad networks from the first frame, so the dump lists their calls.
  installAdServices(e);
  if (auto* vantor = dynamic_cast<TestVantorAdsSdk*>(e.find<VantorAdsSdk>()))
    vantor->seedLoadTimes(headlessSeed(options_.seed));
  if (hooks_.configure) hooks_.configure(e);
  // Before the first scene is made, so that its awake and start read them.
  if (!options_.settings.empty()) {
    SettingsStore* store = e.find<SettingsStore>();
    if (!store) {
      err_ << "quorvane: --set: this run has no settings store\n";
      return kExitCannotStart;
    }
    for (const SettingAssignment& a : options_.settings) applySetting(*store, a);
  }

  hooks_.content(e);
  if (e.scenes().size() == 0) {
    err_ << "quorvane: this build has no scenes (the content registered none)\n";
    return kExitCannotStart;
  }
  int index = 0;
  if (options_.scene) {
    auto found = e.scenes().resolve(*options_.scene);
    if (!found) {
      err_ << "quorvane: --scene: no scene named '" << escapeControls(*options_.scene) << "' (scenes: " << sceneNames(e.scenes())
           << ")\n";
      return kExitUsage;
    }
    index = *found;
  }
  if (options_.autopilot || options_.tour) {
    autopilot_ = hooks_.autopilot(e);
    if (!autopilot_) {
      err_ << "quorvane: " << (options_.tour ? "--tour" : "--autopilot")
           << ": no autopilot is built into this program yet\n";
      return kExitCannotStart;
    }
    if (options_.tour) {
      auto tour = std::make_unique<GameTour>(headlessSeed(options_.seed), std::move(autopilot_));
      tour_ = tour.get();
      autopilot_ = std::move(tour);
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
  // Frames run far faster than real time; waiting here for the replies to last
  // frame's requests makes a run the same every time. The wait is not a frame's.
  if (HttpClient* http = engine_->find<HttpClient>()) http->finishAll();
  const auto begin = std::chrono::steady_clock::now();
  engine_->tick(static_cast<float>(options_.dt));
  const auto end = std::chrono::steady_clock::now();
  ++frames_;
  player_.frameRan();
  now_ = static_cast<double>(frames_) * options_.dt;
  syncClock();
  stats_.frame(std::chrono::duration<double>(end - begin).count(), engine_->liveObjectCount());
  if (options_.stats && options_.sampleEvery && now_ + kTimeSlack >= nextSampleAt_) {
    stats_.printSample(out_, now_, engine_->liveObjectCount(), engine_->activeScene().name);
    nextSampleAt_ += *options_.sampleEvery;
  }
}

void ScenarioRunner::syncClock() {
  // Set from the base rather than advanced per frame, so that 1/60 s steps do
  // not drift by a rounded microsecond each.
  const auto micros = std::llround((now_ - clockSetAt_) * 1e6);
  clock_->set({clockBase_.unixMicros + micros, clockBase_.utcOffsetMinutes});
}

void ScenarioRunner::endTimedScale() {
  if (!timedScale_ || now_ + kTimeSlack < timedScale_->until) return;
  // A game that changed the scale meanwhile (a pause, a resume) keeps its own.
  if (engine_->time().timeScale == timedScale_->set) engine_->setTimeScale(timedScale_->restore);
  timedScale_.reset();
}

void ScenarioRunner::fail(std::string_view why) {
  ++failures_;
  err_ << escapeControls((piloting_ ? std::string("autopilot") : player_.context()) + ": " + std::string(why)) << "\n";
}

// ---------------------------------------------------------------- ScriptTarget

std::optional<Vec2> ScenarioRunner::screenPointOf(std::string_view name) {
  GameObject* object = engine_->find(name);
  if (!object) {
    fail("no active object named '" + std::string(name) + "'");
    return std::nullopt;
  }
  ScreenPoint p = screenPointOfPressable(*engine_, *object);
  if (!p.pixels) fail(p.why);
  return p.pixels;
}

// A press goes to the input (origin bottom left), as a finger's does on the
// device; the widgets and the immediate GUI take theirs from the input. It is
// queued for the next frame, so a press made here is "down this frame" for
// exactly the frame that follows.
void ScenarioRunner::pointerDown(Vec2 pixels) { engine_->get<Input>().pointerDown(pixels.x, pixels.y); }

void ScenarioRunner::pointerUp(Vec2 pixels) { engine_->get<Input>().pointerUp(pixels.x, pixels.y); }

void ScenarioRunner::keyDown(std::string_view key) {
  if (Input::canonicalKey(key).empty()) return fail("unknown key '" + std::string(key) + "'");
  engine_->get<Input>().keyDown(key);
}

void ScenarioRunner::keyUp(std::string_view key) {
  if (Input::canonicalKey(key).empty()) return fail("unknown key '" + std::string(key) + "'");
  engine_->get<Input>().keyUp(key);
}

void ScenarioRunner::tilt(float x, std::optional<float> y, std::optional<float> z) {
  if (!std::isfinite(x) || (y && !std::isfinite(*y)) || (z && !std::isfinite(*z)))
    return fail("the reading must be finite numbers of g");
  Vec3 g = accel_;
  g.x = x;
  if (y) g.y = *y;
  if (z) g.z = *z;
  accel_ = g;
  engine_->get<Input>().setAcceleration(g);
}

void ScenarioRunner::guiClick(Vec2 pixels) { engine_->get<GuiSystem>().click(pixels.x, pixels.y); }

void ScenarioRunner::uiClick(std::string_view name) {
  if (!engine_->find(name)) return fail("no active object named '" + std::string(name) + "'");
  if (!engine_->get<WidgetSystem>().clickButton(name))
    fail("'" + std::string(name) + "' has no visible, interactable widget button");
}

void ScenarioRunner::setClock(DateTime when) {
  clockBase_ = when;
  clockSetAt_ = now_;
  syncClock();
}

void ScenarioRunner::setNetwork(bool reachable) { setNetworkReachable(reachable); }

void ScenarioRunner::scriptAds(std::string_view network, std::string_view format, std::string_view result) {
  std::string why;
  if (!scriptTestAd(network, format, result, &why)) fail(why);
}

void ScenarioRunner::dump() {
  // Text from the game is not checked for UTF-8; a bad byte must not end the run.
  nlohmann::json j = stateSnapshot(*engine_, now_);
  testerView_->addTo(j, *engine_);
  out_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

void ScenarioRunner::quit() { quit_ = true; }

void ScenarioRunner::pointerMove(Vec2 pixels) { engine_->get<Input>().pointerMove(pixels.x, pixels.y); }

void ScenarioRunner::setSetting(const SettingAssignment& setting) {
  SettingsStore* store = engine_->find<SettingsStore>();
  if (!store) return fail("this run has no settings store");
  applySetting(*store, setting);
}

void ScenarioRunner::unsetSetting(std::string_view key) {
  SettingsStore* store = engine_->find<SettingsStore>();
  if (!store) return fail("this run has no settings store");
  store->deleteKey(key);
}

void ScenarioRunner::watch(const std::vector<std::string>& names) { testerView_->watch(names); }

void ScenarioRunner::setHostFault(std::string_view method, bool failing) {
  if (!host_) return fail("this run has no host activity");
  host_->setFailing(method, failing);
}

void ScenarioRunner::queueAds(std::string_view network, std::string_view format, const std::vector<std::string>& load,
                              const std::vector<std::string>& show, std::optional<double> afterSeconds) {
  std::string why;
  if (!queueTestAds(network, format, load, show, afterSeconds, &why)) fail(why);
}

void ScenarioRunner::setAdReply(std::string_view format, std::string_view body) {
  if (!adServer_) return fail("the stand-in ad server is not in use (--ad-server names another)");
  const std::string_view path = format == "banner"         ? kBannerConfigPath
                                : format == "interstitial" ? kInterstitialConfigPath
                                                           : kRewardedConfigPath;
  adServer_->setReply(path, std::string(body));
}

void ScenarioRunner::holdHttp(bool hold) { engine_->get<HttpClient>().holdReplies(hold); }

void ScenarioRunner::setTimeScale(float scale, std::optional<double> seconds) {
  if (!std::isfinite(scale) || scale < 0) return fail("the time scale must be a number >= 0");
  // A timed scale given while another runs keeps the first one's "before".
  const float before = timedScale_ ? timedScale_->restore : engine_->time().timeScale;
  engine_->setTimeScale(scale);
  if (seconds)
    timedScale_ = TimedScale{now_ + *seconds, engine_->time().timeScale, before};
  else
    timedScale_.reset();
}

int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err, RunnerHooks hooks) {
  ScenarioRunner runner(options, std::move(hooks), out, err);
  return runner.run();
}

}  // namespace qv
