// The headless runner in-process, on small scenes that the tests register.
#include "app/scenario_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/inspect.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "support/runner_fixture.h"

namespace {

// Counts its updates in a process-wide static, as game statics do; quits the
// game after `quitAfter` updates when asked.
struct Ticker : qv::Behaviour<Ticker> {
  static inline int updates = 0;
  // Puts the counter back to 0 between runs in one process; a static would otherwise carry its
  // count into the next run.
  static inline qv::ProcessReset reset{[] { updates = 0; }};
  // Negative means never quit. With 4, the fourth update asks for the end, and the run stops with
  // four frames.
  int quitAfter = -1;
  void start() override { qv::service<qv::SettingsStore>().setInt("started", 1); }
  void update() override {
    ++updates;
    if (quitAfter >= 0 && updates >= quitAfter) gameObject().engine().requestQuit();
  }
};

// Sets up two scenes, of which Boot is added first and so is the one a run starts in when no scene
// is named. Tests change options, hooks or quitAfter before they call run().
class ScenarioRunnerTest : public qvtest::RunnerFixture {
 protected:
  void SetUp() override {
    options.dt = 0.1;
    hooks.content = [this](qv::Engine& e) {
      // quitAfter is read through this when the scene is built, not when the hook is set, so a
      // test may change it up to its call of run().
      e.scenes().add(
          "Boot", [this](qv::Engine& en) { en.createObject("ticker").addComponent<Ticker>().quitAfter = quitAfter; });
      e.scenes().add("MainMenu", [](qv::Engine& en) { en.createObject("menu"); });
    };
    qv::Inspect::state("updates", [] { return Ticker::updates; });
  }
  // Inspect entries outlive a single run, so they are removed here, which also happens when an
  // assertion ends a test early. Two of these names are registered by one test each; for the other
  // tests their removal has nothing to find.
  void TearDown() override {
    qv::Inspect::removeState("updates");
    qv::Inspect::removeState("clock");
    qv::Inspect::removeState("roll");
  }

  // The lines of the last run that are not dumps.
  [[nodiscard]] std::vector<std::string> otherLines() const { return qvtest::otherLines(out.str()); }

  int quitAfter = -1;
};

TEST_F(ScenarioRunnerTest, DumpsAtTheFrameWhoseTimeHasReachedTheCommand) {
  script("0 dump\n0.25 dump\n1 dump\n");
  ASSERT_EQ(run(), qv::kExitOk) << err.str();
  auto d = dumps();
  ASSERT_EQ(d.size(), 3u);
  // Before any frame: the start-up scene is built, nothing has updated.
  EXPECT_EQ(d[0]["t"], 0.0);
  EXPECT_EQ(d[0]["frame"], 0);
  EXPECT_EQ(d[0]["scene"], "Boot");
  EXPECT_EQ(d[0]["state"]["updates"], 0);
  EXPECT_EQ(d[0]["timeScale"], 1.0);
  // 0.25 s is first reached after the third frame of 0.1 s.
  EXPECT_EQ(d[1]["frame"], 3);
  // 0.3 has no exact double, hence the comparison with a small tolerance.
  EXPECT_DOUBLE_EQ(d[1]["t"].get<double>(), 0.3);
  EXPECT_EQ(d[2]["frame"], 10);
  // Compared exactly: adding the double 0.1 ten times gives 0.9999999999999999, so a time printed
  // in full from such a sum would fail here.
  EXPECT_EQ(d[2]["t"], 1.0);
  EXPECT_EQ(d[2]["state"]["updates"], 10);
  EXPECT_EQ(d[2]["settings"]["started"], 1);
  // The scene shows no text, calls no host and asks nothing of the network.
  EXPECT_EQ(d[2]["texts"], nlohmann::json::object());
  EXPECT_EQ(d[2]["host"], nlohmann::json::array());
  EXPECT_EQ(d[2]["http"], nlohmann::json::array());
}

TEST_F(ScenarioRunnerTest, StopsAtSecondsQuitOrTheGamesOwnQuit) {
  // One row is one run: its script, an optional time limit, the update at which the game quits (-1
  // for never), and the frames and dumps expected. A limit of 2.0 at 0.1 s a frame gives 20
  // frames.
  struct Case {
    const char* script;
    std::optional<double> seconds;
    int quitAfter;
    int frames;
    std::size_t dumps;
  };
  const Case cases[] = {
      {"", 2.0, -1, 20, 0},                                          // --seconds alone
      {"0.5 dump\n", 1.0, -1, 10, 1},                                // --seconds outlasts the script
      {"2 dump\n", 1.0, -1, 10, 0},                                  // a command after the end never runs
      {"1 dump\n", 1.0, -1, 10, 1},                                  // one at exactly the end still runs
      {"0.5 quit\n0.5 dump\n1 dump\n", 5.0, -1, 5, 0},               // quit stops at once
      {"3 dump\n", std::nullopt, 4, 4, 0},                           // the game asked to quit
      {"0.3 dump\n", std::nullopt, -1, 3, 1},                        // the script's end: a dump needs no frame after it
      {"0.3 clock 2026-01-01T00:00:00Z\n", std::nullopt, -1, 4, 0},  // other commands get one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    script(c.script);
    // The options and quitAfter live in the fixture and carry over from row to row, so each row
    // sets them all, including the empty limit.
    options.seconds = c.seconds;
    quitAfter = c.quitAfter;
    options.stats = true;
    ASSERT_EQ(run(), qv::kExitOk) << err.str();
    EXPECT_EQ(dumps().size(), c.dumps);
    auto lines = otherLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "stats: frames " + std::to_string(c.frames));
  }
}

TEST_F(ScenarioRunnerTest, StatsFollowTheDumpsAndCarryEveryFigure) {
  script("0.5 dump\n");
  options.seconds = 1.0;
  options.stats = true;
  ASSERT_EQ(run(), qv::kExitOk);
  const std::string text = out.str();
  // The dump is the only JSON in the output, so a brace at position 0 means that it came before
  // the statistics.
  EXPECT_EQ(text.find('{'), 0u);
  auto lines = otherLines();
  // Has to be an ASSERT: the lines below index both lists by these six entries.
  ASSERT_EQ(lines.size(), 6u) << text;
  // Frames, game time and live objects follow from the scene and the step, so their values are
  // given. Processor time, frame times and memory differ between machines, and only their labels
  // are checked.
  const char* keys[] = {"stats: frames 10",     "stats: game-seconds 1.000",  "stats: cpu-seconds ",
                        "stats: frame-ms p50 ", "stats: peak-live-objects 1", "stats: peak-rss-kib "};
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(keys[i], 0), 0u) << lines[i];
  EXPECT_NE(lines[3].find(" p95 "), std::string::npos);
  EXPECT_NE(lines[3].find(" p99 "), std::string::npos);
  EXPECT_NE(lines[3].find(" max "), std::string::npos);
}

TEST_F(ScenarioRunnerTest, SamplesComeAlongTheRunAtTheirGameTimes) {
  options.seconds = 1.0;
  options.stats = true;
  // Due at 0.3, 0.6 and 0.9 s; the next would be at 1.2 s, past the end, and there is none at 0.
  options.sampleEvery = 0.3;
  ASSERT_EQ(run(), qv::kExitOk);
  std::vector<std::string> samples;
  for (const auto& l : otherLines())
    if (l.rfind("stats: sample ", 0) == 0) samples.push_back(l);
  ASSERT_EQ(samples.size(), 3u) << out.str();
  const char* times[] = {"0.300", "0.600", "0.900"};
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // 14 is the length of "stats: sample ", so the stream starts at the time.
    std::istringstream in(samples[i].substr(14));
    std::string t, scene;
    long live = -1, rss = -1;
    in >> t >> live >> rss >> scene;
    EXPECT_EQ(t, times[i]);
    EXPECT_EQ(live, 1);
    EXPECT_GT(rss, 0);
    EXPECT_EQ(scene, "Boot");
  }
}

TEST_F(ScenarioRunnerTest, ClockStartsNowFollowsTheFramesAndCanBeSet) {
  // The function is called anew for each dump, so it reports the clock as it stands at that
  // moment.
  qv::Inspect::state("clock", [] {
    auto t = qv::service<qv::Clock>().now();
    return qv::record({{"micros", static_cast<long long>(t.unixMicros)}, {"offset", t.utcOffsetMinutes}});
  });
  // The clock command and the second dump are both due at 1 s and run in script order, so that
  // dump already shows the new time.
  script("0 dump\n1 clock 2026-12-23T23:59:00+01:00\n1 dump\n2 dump\n");
  // Taken before the run, as a lower bound: the run's clock starts from the real time, which
  // cannot be pinned to an exact value.
  const auto before = qv::SystemClock().now().unixMicros;
  ASSERT_EQ(run(), qv::kExitOk) << err.str();
  auto d = dumps();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_GE(d[0]["state"]["clock"]["micros"].get<long long>(), before);
  qv::DateTime set;
  ASSERT_TRUE(qv::parseIso8601("2026-12-23T23:59:00+01:00", set));
  EXPECT_EQ(d[1]["state"]["clock"]["micros"], set.unixMicros);
  // The offset of +01:00 is kept, as 60 minutes, beside the instant itself.
  EXPECT_EQ(d[1]["state"]["clock"]["offset"], 60);
  // Ten frames of 0.1 s later: exactly one second, without rounding drift.
  EXPECT_EQ(d[2]["state"]["clock"]["micros"], set.unixMicros + 1000000);
}

TEST_F(ScenarioRunnerTest, SeedDecidesTheRandomNumbers) {
  // Each dump draws a number, so the script has just one dump and compares the same draw of every
  // run. The wide range makes equal numbers from different seeds very unlikely.
  qv::Inspect::state("roll", [] { return qv::service<qv::Random>().range(0, 1 << 30); });
  script("0 dump\n");
  auto rollWith = [&](std::uint64_t seed) {
    options.seed = seed;
    // EXPECT, since an ASSERT returns without a value and would not compile in a lambda that
    // returns int.
    EXPECT_EQ(run(), qv::kExitOk);
    return dumps().at(0)["state"]["roll"].get<int>();
  };
  const int a = rollWith(7);
  EXPECT_EQ(rollWith(7), a);
  EXPECT_NE(rollWith(8), a);
}

TEST_F(ScenarioRunnerTest, SceneIsChosenByNameOrTheFirstAndAnUnknownOneIsRefused) {
  script("0 dump\n");
  options.scene = "mainMenu";  // resolves as loadScene does
  ASSERT_EQ(run(), qv::kExitOk);
  EXPECT_EQ(dumps().at(0)["scene"], "MainMenu");

  options.scene = "Nowhere";
  EXPECT_EQ(run(), qv::kExitUsage);
  EXPECT_NE(err.str().find("no scene named 'Nowhere' (scenes: Boot, MainMenu)"), std::string::npos) << err.str();
  // Also shows that the output of the successful run before it is not carried over.
  EXPECT_EQ(out.str(), "");
}

TEST_F(ScenarioRunnerTest, ABuildWithoutScenesDoesNotStart) {
  hooks.content = [](qv::Engine&) {};
  EXPECT_EQ(run(), qv::kExitCannotStart);
  EXPECT_NE(err.str().find("no scenes"), std::string::npos);
}

TEST_F(ScenarioRunnerTest, MalformedScriptRunsNothingAndNamesEveryBadLine) {
  // Tells whether the runner got as far as asking for content; a script with errors has to be
  // refused before that.
  bool contentAsked = false;
  hooks.content = [&](qv::Engine&) { contentAsked = true; };
  script("0 dump\n1 tapp Play\n2 dump\n3 tilt x\n");
  EXPECT_EQ(run(), qv::kExitUsage);
  EXPECT_FALSE(contentAsked);
  EXPECT_EQ(out.str(), "");
  const std::string file = options.script->string();
  EXPECT_NE(err.str().find(file + ":2: unknown command 'tapp'"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(file + ":4: bad X 'x'"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("nothing was run"), std::string::npos);

  options.script = dir.path() / "missing.qvs";
  EXPECT_EQ(run(), qv::kExitUsage);
  EXPECT_NE(err.str().find("missing.qvs: cannot read the script"), std::string::npos);
}

// A command that fails while running differs from a malformed script: the error names its line,
// the later dump still runs, and only the exit code tells of the failure at the end.
TEST_F(ScenarioRunnerTest, CommandOnAMissingObjectFailsTheRunButNotTheRest) {
  script("0 tap Nobody\n0.5 dump\n");
  EXPECT_EQ(run(), qv::kExitCommandFailed);
  EXPECT_NE(err.str().find(options.script->string() + ":1: tap: no active object named 'Nobody'"), std::string::npos)
      << err.str();
  EXPECT_EQ(dumps().size(), 1u);
}

TEST_F(ScenarioRunnerTest, AutopilotRunsBeforeEveryFrameAndIsRequiredWhenAsked) {
  options.autopilot = true;
  options.seconds = 0.5;
  // An empty pointer stands for a build that has no autopilot to offer.
  hooks.autopilot = [](qv::Engine&) { return std::unique_ptr<qv::Autopilot>(); };
  EXPECT_EQ(run(), qv::kExitCannotStart);  // a build without one
  EXPECT_NE(err.str().find("--autopilot"), std::string::npos);

  struct Pilot : qv::Autopilot {
    // Points to a counter in the test, because the pilot itself is handed over to the runner as a
    // unique_ptr.
    int* calls;
    explicit Pilot(int* c) : calls(c) {}
    void beforeFrame(qv::Engine&, qv::ScriptTarget& input) override {
      // The old value is compared, so this is the third call. It comes before the third frame,
      // when two are complete, hence frame 2 in the dump.
      if ((*calls)++ == 2) input.dump();
    }
  };
  int calls = 0;
  hooks.autopilot = [&](qv::Engine&) { return std::make_unique<Pilot>(&calls); };
  ASSERT_EQ(run(), qv::kExitOk) << err.str();
  EXPECT_EQ(calls, 5);
  ASSERT_EQ(dumps().size(), 1u);
  EXPECT_EQ(dumps()[0]["frame"], 2);
}

TEST_F(ScenarioRunnerTest, InterruptEndsTheRunAfterTheFrameWithStats) {
  struct Interrupter : qv::Autopilot {
    int frames = 0;
    void beforeFrame(qv::Engine&, qv::ScriptTarget&) override {
      // Raised before the third frame, which still runs to its end, so the statistics count three.
      // The runner must be handling SIGINT by then, as the default action would end the whole test
      // process.
      if (++frames == 3) std::raise(SIGINT);
    }
  };
  hooks.autopilot = [](qv::Engine&) { return std::make_unique<Interrupter>(); };
  options.autopilot = true;
  options.stats = true;  // no script, no --seconds: only the interrupt ends it
  EXPECT_EQ(run(), qv::kExitOk);
  EXPECT_NE(err.str().find("interrupted"), std::string::npos);
  EXPECT_EQ(otherLines().at(0), "stats: frames 3");
}

TEST_F(ScenarioRunnerTest, ProcessStateIsFreshForEachRun) {
  options.seconds = 0.3;
  script("0.3 dump\n");
  ASSERT_EQ(run(), qv::kExitOk);
  ASSERT_EQ(run(), qv::kExitOk);
  // Three frames of 0.1 s in the second run alone; a count kept from the first would make it 6.
  EXPECT_EQ(dumps().at(0)["state"]["updates"], 3);
}

TEST_F(ScenarioRunnerTest, DataFolderThatCannotBeMadeIsReported) {
  const auto file = dir.path() / "plain-file";
  std::ofstream(file) << "x";
  // A folder cannot be made beneath a regular file, whatever rights the user has, so this fails
  // even for root, unlike a folder without write permission.
  options.dataDir = file / "sub";
  EXPECT_EQ(run(), qv::kExitCannotStart);
  EXPECT_NE(err.str().find("cannot use the data folder"), std::string::npos);
}

}  // namespace
