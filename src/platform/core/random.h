// Seedable uniform random numbers.
#pragma once

#include <cstdint>
#include <random>

namespace qv {

class Random {
 public:
  explicit Random(std::uint64_t seed = 5489u) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Uniform over [minInclusive, maxExclusive); an empty range gives minInclusive.
  int range(int minInclusive, int maxExclusive);
  // Uniform over the closed interval [a, b].
  float range(float a, float b);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace qv
