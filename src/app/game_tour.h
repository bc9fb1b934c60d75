// The whole-game tour (--tour): start-up and consent, the menus, the vehicle
// shop, both roads, rewarded videos and interstitials with random test-mode
// outcomes, days going by and the exit prompt, over and over. The runs
// themselves are driven by the game's autopilot. Everything it draws at random
// comes from its own generator, so one seed gives one tour.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/autopilot.h"
#include "platform/core/math.h"

namespace qv {

class GameTour final : public Autopilot {
 public:
  GameTour(std::uint64_t seed, std::unique_ptr<Autopilot> driver);
  void beforeFrame(Engine& engine, ScriptTarget& input) override;

  // How far the tour has come, for tests and the run's report.
  struct Progress {
    int consents = 0, purchases = 0, runs = 0, highwayVisits = 0, cityVisits = 0, pauses = 0, videoOffers = 0,
        bonuses = 0, exitPrompts = 0, days = 0, adScripts = 0, menuReturns = 0;
  };
  [[nodiscard]] const Progress& progress() const noexcept { return progress_; }

 private:
  void scriptAds(ScriptTarget& input);
  void moveClock(Engine& engine, ScriptTarget& input);
  bool prompts(Engine& engine, ScriptTarget& input);
  void menus(Engine& engine, ScriptTarget& input);
  void road(Engine& engine, ScriptTarget& input);
  void stuck(Engine& engine, ScriptTarget& input);
  // Presses the 3D button `name` once it has held still for a frame; true when
  // it is on the screen (pressed now or soon).
  bool tap(Engine& engine, ScriptTarget& input, const std::string& name);
  bool click(Engine& engine, ScriptTarget& input, const char* name);
  void pressKey(ScriptTarget& input, const char* key);
  void releaseDriverKeys(ScriptTarget& input);
  void acted(double pause);
  [[nodiscard]] bool visible(Engine& engine, const std::string& name) const;
  double uniform(double lo, double hi);
  bool chance(double p);

  std::unique_ptr<Autopilot> driver_;
  std::mt19937_64 rng_;
  Progress progress_;
  double now_ = 0;
  double nextActAt_ = 0;
  double nextAdScriptAt_ = 0;
  double nextDayAt_ = 0;
  double lastActAt_ = 0;
  std::optional<Vec2> releaseAt_;  // a press made last frame
  std::string keyToRelease_;
  std::map<std::string, Vec2, std::less<>> lastSeen_;
  std::string scene_;
  // The road: when this run started and how long it is left to the autopilot
  // before the tour steers into the traffic itself.
  double runStartedAt_ = 0;
  double runBudget_ = 60;
  double pauseAt_ = 0;
  double resumeAt_ = 0;
  bool runOver_ = false;
  bool recklessHeld_ = false;
  int runsLeftHere_ = 1;
  int browseLeft_ = 0;
  bool highwayNext_ = true;
};

// One line "stats: tour KEY N KEY N ..." for --stats.
void printTour(std::ostream& out, const GameTour::Progress& p);

}  // namespace qv
