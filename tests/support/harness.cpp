/*
 * Gives a test its own engine and a scratch folder. The harness resets process state before
 * building the engine and again after destroying it, and time moves only when a test ticks frames.
 */
#include "support/harness.h"

#include <cmath>
#include <random>

namespace qvtest {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("qv-test-" + std::to_string(rd()));
    // False means the name is already taken, so another random number is tried.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

Harness::Harness(unsigned long long seed) {
  qv::resetProcessState();
  engine_ = std::make_unique<qv::Engine>();
  engine_->set<qv::Random>(std::make_unique<qv::Random>(seed));
  auto clock = std::make_unique<qv::FakeClock>(qv::DateTime{1766448000LL * 1000000, 0});  // 2025-12-23 00:00 UTC
  // The engine owns the clock, so this pointer is valid only while engine_ lives.
  clock_ = clock.get();
  engine_->set<qv::Clock>(std::move(clock));
}

Harness::~Harness() {
  engine_.reset();
  qv::resetProcessState();
}

void Harness::addScene(std::string name, std::function<void(qv::Engine&)> build) {
  engine_->scenes().add(std::move(name), std::move(build));
}

void Harness::start(const std::string& scene) { engine_->start(scene); }

void Harness::step(int frames, float delta) {
  for (int i = 0; i < frames; ++i) engine_->tick(delta);
}

void Harness::seconds(float s, float delta) {
  // Rounds to whole frames: 0.02 s at 1/60 is 1.2, so one tick.
  int frames = static_cast<int>(std::lround(s / delta));
  step(frames, delta);
}

}  // namespace qvtest
