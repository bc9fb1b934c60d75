// Headless test harness: a fresh engine with a fixed frame delta, a seeded random
// source, memory settings, a fake clock and a temporary data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"

namespace qvtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class Harness {
 public:
  static constexpr float kDelta = 1.0f / 60.0f;
  explicit Harness(unsigned long long seed = 1);
  ~Harness();

  qv::Engine& engine() { return *engine_; }
  qv::SettingsStore& settings() { return qv::service<qv::SettingsStore>(); }
  qv::FakeClock& clock() { return *clock_; }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

  // Registers a scene built by `build`; the first one added is build index 0.
  void addScene(std::string name, std::function<void(qv::Engine&)> build);
  // Loads the named scene at once (the first frame has not run yet).
  void start(const std::string& scene);
  void step(int frames = 1, float delta = kDelta);
  void seconds(float s, float delta = kDelta);

 private:
  TempDir dir_;
  std::unique_ptr<qv::Engine> engine_;
  qv::FakeClock* clock_ = nullptr;
};

}  // namespace qvtest
