// Uniform draws with the engine's range conventions.
#include "platform/random.h"

#include <cmath>

namespace qv {

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<long long> d(lo, static_cast<long long>(hi) - 1);
  return static_cast<int>(d(gen_));
}

float Random::range(float a, float b) {
  if (b < a) std::swap(a, b);
  // 2^24 + 1 equally likely steps include both ends.
  constexpr std::uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
  float t = static_cast<float>(d(gen_)) / static_cast<float>(kSteps);
  return a + (b - a) * t;
}

}  // namespace qv
