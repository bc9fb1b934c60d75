// Frame time as the game reads it.
#pragma once

namespace qv {

struct Time {
  static constexpr float kFixedDelta = 0.02f;
  static constexpr float kMaxDelta = 1.0f / 3.0f;

  float timeScale = 1.0f;
  float deltaTime = 0;          // scaled; the fixed step inside fixedUpdate
  float unscaledDeltaTime = 0;
  double time = 0;              // scaled seconds since start
  double fixedTime = 0;
  double unscaledTime = 0;
  double levelLoadTime = 0;     // scaled time at the last scene load
  long long frameCount = 0;
  bool inFixedStep = false;

  [[nodiscard]] float timeSinceLevelLoad() const { return static_cast<float>(time - levelLoadTime); }
  [[nodiscard]] float fixedDeltaTime() const { return kFixedDelta; }
};

}  // namespace qv
