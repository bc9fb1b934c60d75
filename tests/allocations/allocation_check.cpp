// Heap allocations per frame in steady play: the highway and the city driven by
// the autopilot, and the main menu left alone.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "allocations/counting_new.h"
#include "app/game_autopilot.h"
#include "app/scenario_runner.h"
#include "platform/core/engine.h"
#include "support/harness.h"

namespace {

constexpr int kWarmUpFrames = 600;  // ten seconds: pools and lists have grown
constexpr int kCheckedFrames = 600;

// What a watched run saw: the frames that allocated, with their counts (room
// made up front, as recording must not allocate), and the frames let off.
struct Findings {
  Findings() { allocating.reserve(kCheckedFrames); }
  std::vector<std::pair<int, unsigned long long>> allocating;
  int spawnFrames = 0;
};

// Runs before every frame, so each call closes the books on the frame before
// it (the frame itself, the runner's bookkeeping and the driving decision).
class AllocationWatch final : public qv::Autopilot {
 public:
  AllocationWatch(std::unique_ptr<qv::Autopilot> driver, Findings& findings)
      : driver_(std::move(driver)), findings_(findings) {}

  void beforeFrame(qv::Engine& engine, qv::ScriptTarget& input) override {
    const unsigned long long now = qvtest::allocationsSoFar();
    // A frame that made objects (a spawn, a scene load) may allocate for them.
    const bool spawned = engine.componentsRegistered() != registered_;
    if (frame_ > kWarmUpFrames && frame_ <= kWarmUpFrames + kCheckedFrames) {
      if (spawned)
        ++findings_.spawnFrames;
      else if (now != last_)
        findings_.allocating.push_back({frame_, now - last_});
    }
    ++frame_;
    registered_ = engine.componentsRegistered();
    if (driver_) driver_->beforeFrame(engine, input);
    last_ = qvtest::allocationsSoFar();
  }

 private:
  std::unique_ptr<qv::Autopilot> driver_;
  Findings& findings_;
  int frame_ = 0;
  unsigned long long last_ = 0;
  std::uint64_t registered_ = 0;
};

struct Case {
  const char* name;
  const char* scene;
  bool drive;
};

class SteadyFrames : public ::testing::TestWithParam<Case> {};

TEST_P(SteadyFrames, AllocateNothingOutsideSpawns) {
  const Case& c = GetParam();
  qvtest::TempDir dir;
  qv::AppOptions options;
  options.headless = true;
  options.scene = c.scene;
  options.seed = 3;
  options.autopilot = true;  // the hook below decides whether anything drives
  options.seconds = (kWarmUpFrames + kCheckedFrames + 2) / 60.0;
  options.dataDir = dir.path();
  Findings findings;
  qv::RunnerHooks hooks;
  hooks.autopilot = [&](qv::Engine& e) {
    return std::make_unique<AllocationWatch>(c.drive ? qv::makeAutopilot(e) : nullptr, findings);
  };
  std::ostringstream out, err;
  ASSERT_EQ(qv::runHeadless(options, out, err, hooks), qv::kExitOk) << err.str();
  std::ostringstream allocating;
  for (const auto& [frame, count] : findings.allocating)
    allocating << "frame " << frame << ": " << count << " allocations\n";
  EXPECT_EQ(allocating.str(), "") << findings.spawnFrames << " frames with spawns were not counted";
  // A drive that spawned nothing at all would check nothing of the road's churn.
  if (c.drive) {
    EXPECT_GT(findings.spawnFrames, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFrames,
                         ::testing::Values(Case{"Highway", "highWayGameplay", true}, Case{"City", "cityGameplay", true},
                                           Case{"IdleMenu", "MainMenu", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
