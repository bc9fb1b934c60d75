// The traffic is fair to a person and still a challenge: with the human-like
// driver most runs of ten seeds outlast 45 s and hardly any ends within
// 10 s, while doing nothing ends most runs within 20 s. The full distribution
// over 200 seeds is bench/run_lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_length.h"
#include "support/harness.h"

namespace {

std::vector<double> lengths(const char* scene, bool human) {
  qvtest::TempDir dir;
  std::vector<double> out;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    std::ostringstream err;
    const auto r = qv::measureRunLength(scene, human, seed, 60, dir.path() / std::to_string(seed), err);
    EXPECT_TRUE(r) << err.str();
    out.push_back(r ? r->seconds : 0);
  }
  return out;
}

std::string list(const std::vector<double>& v) {
  std::string s;
  for (double t : v) s += " " + std::to_string(static_cast<int>(t));
  return s;
}

TEST(RunLengths, AHumanLikeDriverLastsWhileDoingNothingEndsSoon) {
  for (const char* scene : {"highWayGameplay", "cityGameplay"}) {
    SCOPED_TRACE(scene);
    const std::vector<double> human = lengths(scene, true), none = lengths(scene, false);
    auto count = [](const std::vector<double>& v, auto pred) { return std::count_if(v.begin(), v.end(), pred); };
    EXPECT_GE(count(human, [](double t) { return t >= 45; }), 5) << list(human);
    EXPECT_LE(count(human, [](double t) { return t <= 10; }), 1) << list(human);
    EXPECT_GE(count(none, [](double t) { return t <= 20; }), 7) << list(none);
  }
}

}  // namespace
