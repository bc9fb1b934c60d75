// The tour through the whole game, in the headless runner with the real content.
#include "app/game_tour.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/scenario_runner.h"
#include "support/harness.h"

namespace {

struct TourRun {
  int status = -1;
  std::string out, err;
  std::map<std::string, long> progress;  // the "stats: tour" line
  std::vector<std::string> samples;      // "T LIVE SCENE", memory left out
};

TourRun tour(std::uint64_t seed, double seconds, const std::filesystem::path& dataDir) {
  qv::AppOptions o;
  o.headless = true;
  o.tour = true;
  o.seed = seed;
  o.seconds = seconds;
  o.dataDir = dataDir;
  o.stats = true;
  o.sampleEvery = 5;
  std::ostringstream out, err;
  TourRun r;
  r.status = qv::runHeadless(o, out, err);
  r.out = out.str();
  r.err = err.str();
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string stats, kind;
    in >> stats >> kind;
    if (kind == "tour") {
      std::string key;
      long n = 0;
      while (in >> key >> n) r.progress[key] = n;
    } else if (kind == "sample") {
      std::string t, live, rss, scene;
      in >> t >> live >> rss >> scene;
      r.samples.push_back(t + " " + live + " " + scene);
    }
  }
  return r;
}

TEST(GameTour, GoesThroughTheWholeGameWithoutAFailedAction) {
  constexpr const char* kKeys[] = {"consents",     "menu-visits", "runs", "highway", "city",      "pauses",
                                   "video-offers", "bonuses",     "exit-prompts", "days", "ad-scripts"};
  auto reachedAll = [&](const TourRun& r) {
    for (const char* key : kKeys)
      if (!r.progress.count(key) || r.progress.at(key) < 1) return false;
    return true;
  };
  // How long the tour takes depends on how long its runs last before a crash,
  // so it gets longer and longer goes (each one the same tour from the start).
  TourRun r;
  for (double seconds = 1800; seconds <= 7200; seconds *= 2) {
    qvtest::TempDir dir;
    r = tour(2, seconds, dir.path() / "data");
    if (r.status != qv::kExitOk || reachedAll(r)) break;
  }
  ASSERT_EQ(r.status, qv::kExitOk) << r.err;
  // A press the game could not take shows as an "autopilot: ..." line.
  EXPECT_EQ(r.err.find("autopilot:"), std::string::npos) << r.err;
  for (const char* key : kKeys) EXPECT_GE(r.progress.count(key) ? r.progress.at(key) : 0, 1) << key << "\n" << r.out;
  EXPECT_EQ(r.progress.at("consents"), 1);
  // Every run returns to a scene of the game; the start-up scene is left for good.
  ASSERT_FALSE(r.samples.empty());
  for (std::size_t i = 1; i < r.samples.size(); ++i)
    EXPECT_EQ(r.samples[i].find("startUp"), std::string::npos) << r.samples[i];
}

TEST(GameTour, OneSeedGivesOneTour) {
  qvtest::TempDir a, b, c;
  const TourRun first = tour(11, 90, a.path() / "data");
  const TourRun again = tour(11, 90, b.path() / "data");
  const TourRun other = tour(12, 90, c.path() / "data");
  ASSERT_EQ(first.status, qv::kExitOk) << first.err;
  EXPECT_EQ(first.samples, again.samples);
  EXPECT_EQ(first.progress, again.progress);
  EXPECT_NE(first.samples, other.samples);
}

}  // namespace
