// One measured run: the driver (if any) plays until the crash, which ends the game.
#include "app/run_length.h"

#include <memory>
#include <sstream>

#include "app/human_driver.h"
#include "app/scenario_runner.h"
#include "app/script_target.h"
#include "platform/core/engine.h"
#include "run/game_play_controller.h"

namespace qv {
namespace {

// Wraps an optional driver in an autopilot that checks the static game-over flag before each
// frame. Once the flag is set, it stores the scene time through a reference into
// measureRunLength's local and asks the run to quit; until then the driver, if there is one, acts.
class CrashClock final : public Autopilot {
 public:
  CrashClock(std::unique_ptr<Autopilot> driver, std::optional<double>& crashAt)
      : driver_(std::move(driver)), crashAt_(crashAt) {}
  void beforeFrame(Engine& engine, ScriptTarget& input) override {
    if (GamePlayController::isGameEnded) {
      crashAt_ = engine.time().timeSinceLevelLoad();
      input.quit();
      return;
    }
    if (driver_) driver_->beforeFrame(engine, input);
  }

 private:
  std::unique_ptr<Autopilot> driver_;
  // Refers to a local of the caller, which must outlive the runner that owns this object.
  std::optional<double>& crashAt_;
};

}  // namespace

std::optional<RunLength> measureRunLength(const std::string& scene, bool humanDriver, std::uint64_t seed,
                                          double capSeconds, const std::filesystem::path& dataDir, std::ostream& err) {
  AppOptions o;
  o.headless = true;
  o.scene = scene;
  o.seed = seed;
  o.seconds = capSeconds;
  o.autopilot = true;  // the clock, with or without a driver inside
  o.dataDir = dataDir;
  std::optional<double> crashAt;
  RunnerHooks hooks;
  hooks.autopilot = [&](Engine&) {
    return std::make_unique<CrashClock>(humanDriver ? makeHumanDriver(seed) : nullptr, crashAt);
  };
  std::ostringstream out;
  if (runHeadless(o, out, err, std::move(hooks)) != kExitOk) return std::nullopt;
  // A value here means a crash ended the run. Otherwise the cap is reported, so a 60 s cap gives
  // {60, true}.
  if (crashAt) return RunLength{*crashAt, false};
  return RunLength{capSeconds, true};
}

}  // namespace qv
