// The tour acts at most once every so often (a human pace), always through the
// actions a scenario script has, and reads the game only as it shows itself:
// which objects are active and where they are on the screen.
#include "app/game_tour.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "app/screen_point.h"
#include "app/script_target.h"
#include "menus/car_selection.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/render/screen.h"
#include "platform/widgets/widget_system.h"
#include "shell/orvelta_engine.h"

namespace qv {
namespace {

constexpr double kDay = 86400.0;
constexpr double kStuckAfter = 45.0;  // seconds without an action outside a run

// Outcomes the test-mode networks can give a video or an interstitial. Silent
// ones are left out: the game waits on them until the next scene.
struct AdChoice {
  const char* network;
  const char* format;
  std::array<const char*, 4> results;
  int count;
};
constexpr std::array kAdChoices = {
    AdChoice{"vantor", "rewarded", {"complete", "skip", "fail", "show-fail"}, 4},
    AdChoice{"vantor", "interstitial", {"complete", "skip", "fail", "show-fail"}, 4},
    AdChoice{"adcolony", "rewarded", {"complete", "no-success", "fail", "fail-twice"}, 4},
    AdChoice{"adcolony", "interstitial", {"complete", "no-success", "fail", "fail-twice"}, 4},
    AdChoice{"facebook", "rewarded", {"complete", "no-close", "fail", ""}, 3},
    AdChoice{"facebook", "interstitial", {"complete", "fail", "", ""}, 2},
};

bool isRoad(const std::string& scene) { return scene == "highWayGameplay" || scene == "cityGameplay"; }

}  // namespace

GameTour::GameTour(std::uint64_t seed, std::unique_ptr<Autopilot> driver)
    : driver_(std::move(driver)), rng_(seed ^ 0x51a7e5ca1ab1e5ULL) {}

double GameTour::uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

bool GameTour::chance(double p) { return uniform(0, 1) < p; }

void GameTour::acted(double pause) {
  nextActAt_ = now_ + pause;
  lastActAt_ = now_;
}

bool GameTour::visible(Engine& engine, const std::string& name) const { return pixelOf(engine, name).has_value(); }

bool GameTour::tap(Engine& engine, ScriptTarget& input, const std::string& name) {
  const std::optional<Vec2> at = pixelOf(engine, name);
  auto seen = lastSeen_.find(name);
  if (!at) {
    if (seen != lastSeen_.end()) lastSeen_.erase(seen);
    return false;
  }
  const bool still = seen != lastSeen_.end() && heldStill(seen->second, at);
  lastSeen_[name] = *at;
  if (!still) return true;
  input.pointerDown(*at);
  releaseAt_ = at;
  lastSeen_.clear();
  acted(uniform(0.6, 1.8));
  return true;
}

bool GameTour::click(Engine& engine, ScriptTarget& input, const char* name) {
  if (!engine.get<WidgetSystem>().findButton(name)) return false;
  input.uiClick(name);
  acted(uniform(0.6, 1.5));
  return true;
}

void GameTour::pressKey(ScriptTarget& input, const char* key) {
  input.keyDown(key);
  keyToRelease_ = key;
  acted(uniform(0.8, 2.0));
}

void GameTour::releaseDriverKeys(ScriptTarget& input) {
  input.keyUp("Up");
  input.keyUp("Down");
  input.tilt(0, std::nullopt, std::nullopt);
}

void GameTour::scriptAds(ScriptTarget& input) {
  for (const AdChoice& c : kAdChoices) {
    const auto pick = std::uniform_int_distribution<int>(0, c.count - 1)(rng_);
    input.scriptAds(c.network, c.format, c.results[static_cast<std::size_t>(pick)]);
  }
  ++progress_.adScripts;
  nextAdScriptAt_ = now_ + uniform(10, 40);
}

void GameTour::moveClock(Engine& engine, ScriptTarget& input) {
  // A day and some hours on, so the bonus turns over and the time of day moves.
  const Clock* clock = engine.find<Clock>();
  DateTime t = clock ? clock->now() : SystemClock().now();
  t.unixMicros += static_cast<std::int64_t>((kDay + uniform(0, 6 * 3600.0)) * 1e6);
  input.setClock(t);
  ++progress_.days;
  nextDayAt_ = now_ + uniform(300, 900);
}

void GameTour::beforeFrame(Engine& engine, ScriptTarget& input) {
  now_ = engine.time().unscaledTime;
  // A press and a key are let go one frame later, as a tap is.
  if (releaseAt_) {
    input.pointerUp(*releaseAt_);
    releaseAt_.reset();
    return;
  }
  if (!keyToRelease_.empty()) {
    input.keyUp(keyToRelease_);
    keyToRelease_.clear();
    return;
  }
  if (now_ >= nextAdScriptAt_) scriptAds(input);
  if (nextDayAt_ == 0) nextDayAt_ = now_ + uniform(120, 600);
  if (now_ >= nextDayAt_) moveClock(engine, input);

  const std::string scene = engine.activeScene().name;
  if (scene != scene_) {
    scene_ = scene;
    lastSeen_.clear();
    lastActAt_ = now_;
    if (isRoad(scene)) {
      (scene == "cityGameplay" ? progress_.cityVisits : progress_.highwayVisits)++;
      runsLeftHere_ = std::uniform_int_distribution<int>(1, 3)(rng_);
      runOver_ = true;  // a new run starts below
    } else if (scene == "MainMenu") {
      ++progress_.menuReturns;
      browseLeft_ = std::uniform_int_distribution<int>(0, 3)(rng_);
    }
  }
  if (isRoad(scene)) return road(engine, input);
  if (now_ < nextActAt_) return;
  if (prompts(engine, input)) return;
  if (scene == "MainMenu") menus(engine, input);
  if (now_ - lastActAt_ > kStuckAfter) stuck(engine, input);
}

bool GameTour::prompts(Engine& engine, ScriptTarget& input) {
  if (click(engine, input, "privacyAcceptBtn")) {
    ++progress_.consents;
    return true;
  }
  if (click(engine, input, "SorryOkBtn") || click(engine, input, "okBtn")) return true;
  if (orvelta_engine::is_show_prompt) {
    // The prompt's own BACK button, laid out on the reference screen.
    const auto& screen = engine.get<Screen>();
    const float sx = static_cast<float>(screen.width()) / orvelta_engine::kReferenceWidth;
    const float sy = static_cast<float>(screen.height()) / orvelta_engine::kReferenceHeight;
    input.guiClick({(543.5f + 123.5f) * sx, (280 + 41) * sy});
    acted(uniform(0.6, 1.5));
    return true;
  }
  if (engine.find("LoadingPrompt") || engine.find("InterLoadingPrompt") || engine.find("LoadingPanel")) return true;
  return false;
}

void GameTour::menus(Engine& engine, ScriptTarget& input) {
  if (click(engine, input, "BonusOk")) {
    ++progress_.bonuses;
    return;
  }
  if (engine.find("BuyPopUp")) {
    const bool yes = chance(0.8);
    if (tap(engine, input, yes ? "YES" : "NO") && releaseAt_ && yes) ++progress_.purchases;
    return;
  }
  if (engine.find("InAPPMenu")) {
    tap(engine, input, chance(0.85) ? "BACK" : "Download");
    return;
  }
  if (engine.find("AboutPanel") || engine.find("PrivacyPolicyPage")) {
    pressKey(input, "Escape");
    return;
  }
  if (engine.find("LevelSelectionPanel")) {
    const bool highway = chance(0.5) ? highwayNext_ : !highwayNext_;
    if (tap(engine, input, highway ? "highway" : "city") && releaseAt_) highwayNext_ = !highway;
    return;
  }
  if (engine.find("CarSelectionPanel")) {
    if (browseLeft_ > 0) {
      if (tap(engine, input, chance(0.7) ? "next" : "previous") && releaseAt_) --browseLeft_;
      return;
    }
    if (chance(0.05) && tap(engine, input, "wwq")) return;
    // The buy button shows for a vehicle not yet bought: the pop-up or, short
    // of coins, the free-coins panel follows. Else back towards the first
    // vehicle, which is always owned.
    if (visible(engine, "buycar")) {
      if (chance(0.4))
        tap(engine, input, "buycar");
      else
        tap(engine, input, carSelection::carIndex > 0 ? "previous" : "next");
      return;
    }
    tap(engine, input, "play");
    return;
  }
  if (engine.find("MainMenuPanel")) {
    const double r = uniform(0, 1);
    if (r < 0.08) {
      pressKey(input, "Escape");
      ++progress_.exitPrompts;
    } else if (r < 0.2) {
      if (click(engine, input, "AdCoButton")) ++progress_.videoOffers;
    } else if (r < 0.26) {
      tap(engine, input, "about");
    } else if (r < 0.3) {
      tap(engine, input, "policy");
    } else if (r < 0.4) {
      tap(engine, input, "Store");
    } else {
      browseLeft_ = std::max(browseLeft_, 0);
      tap(engine, input, "Play");
    }
  }
}

void GameTour::road(Engine& engine, ScriptTarget& input) {
  const bool ended = engine.find("PlayAgain") != nullptr;
  if (!ended && runOver_) {
    // A new run.
    runOver_ = false;
    recklessHeld_ = false;
    runStartedAt_ = now_;
    runBudget_ = uniform(20, 120);
    pauseAt_ = chance(0.5) ? now_ + uniform(3, runBudget_) : 0;
    resumeAt_ = 0;
  }
  if (releaseAt_ || !keyToRelease_.empty()) return;
  if (ended) {
    if (!runOver_) {
      runOver_ = true;
      ++progress_.runs;
      --runsLeftHere_;
      releaseDriverKeys(input);
      nextActAt_ = now_ + uniform(1, 3);
    }
    if (now_ < nextActAt_) return;
    if (prompts(engine, input)) return;
    if (runsLeftHere_ > 0) {
      tap(engine, input, "PlayAgain");
    } else {
      tap(engine, input, "mainmenu");
    }
    return;
  }
  if (visible(engine, "resume")) {
    // Paused: rest a moment, then play on or, now and then, leave for the menu.
    if (resumeAt_ == 0) resumeAt_ = now_ + uniform(0.5, 3);
    if (now_ < resumeAt_) return;
    const bool leave = now_ - runStartedAt_ > runBudget_ + 60 || chance(0.1);
    if (tap(engine, input, leave ? "mainmenu" : "resume") && releaseAt_) resumeAt_ = 0;
    return;
  }
  if (prompts(engine, input)) return;
  if (pauseAt_ > 0 && now_ >= pauseAt_) {
    if (tap(engine, input, "pauseIngame") && releaseAt_) {
      pauseAt_ = 0;
      ++progress_.pauses;
      releaseDriverKeys(input);
    }
    return;
  }
  if (now_ - runStartedAt_ < runBudget_) return driver_->beforeFrame(engine, input);
  // Past its budget the run ends the hard way: straight on at full nitrous
  // until something is hit, or through the pause menu if nothing is.
  if (!recklessHeld_) {
    releaseDriverKeys(input);
    input.keyDown("Up");
    recklessHeld_ = true;
  }
  if (now_ - runStartedAt_ > runBudget_ + 60 && pauseAt_ == 0) pauseAt_ = now_;
}

void GameTour::stuck(Engine& engine, ScriptTarget& input) {
  // Nothing the tour knows is up: the back key returns from most pages.
  (void)engine;
  pressKey(input, "Escape");
}

void printTour(std::ostream& out, const GameTour::Progress& p) {
  out << "stats: tour consents " << p.consents << " menu-visits " << p.menuReturns << " purchases " << p.purchases
      << " runs " << p.runs << " highway " << p.highwayVisits << " city " << p.cityVisits << " pauses " << p.pauses
      << " video-offers " << p.videoOffers << " bonuses " << p.bonuses << " exit-prompts " << p.exitPrompts << " days "
      << p.days << " ad-scripts " << p.adScripts << "\n";
}

}  // namespace qv
