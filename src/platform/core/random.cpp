// Uniform draws with the engine's range conventions.
#include "platform/core/random.h"

#include <cmath>

namespace qv {

namespace {

// A uniform draw from [0, range) by Lemire's multiply-and-reject, the method
// libstdc++'s uniform_int_distribution uses with a 64-bit generator. The
// standard leaves distributions to each library, so a library's own would
// give the browser build (libc++) other traffic than the window game for the
// same seed; this one draws the same numbers everywhere, and the numbers the
// window game always drew.
std::uint64_t below(std::mt19937_64& gen, std::uint64_t range) {
  using Wide = unsigned __int128;
  Wide product = Wide(gen()) * range;
  auto low = static_cast<std::uint64_t>(product);
  if (low < range) {
    const std::uint64_t threshold = (0 - range) % range;
    while (low < threshold) {
      product = Wide(gen()) * range;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

}  // namespace

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(static_cast<long long>(hi) - lo);
  return static_cast<int>(lo + static_cast<long long>(below(gen_, span)));
}

float Random::range(float a, float b) {
  if (b < a) std::swap(a, b);
  // 2^24 + 1 equally likely steps include both ends.
  constexpr std::uint32_t kSteps = 1u << 24;
  float t = static_cast<float>(below(gen_, kSteps + 1)) / static_cast<float>(kSteps);
  return a + (b - a) * t;
}

}  // namespace qv
