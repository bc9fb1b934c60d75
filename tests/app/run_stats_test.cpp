// Frame-time percentiles from the runner's fixed-size histogram.
#include "app/run_stats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RunStats, PercentilesAreNearestRankToWithinATenthOfAPercent) {
  qv::RunStats stats;
  EXPECT_EQ(stats.percentile(50), 0);  // no frames yet
  // 1 .. 1000 microseconds, shuffled by a stride so that order does not matter.
  for (int i = 0; i < 1000; ++i) stats.frame(((i * 389) % 1000 + 1) * 1e-6, 1);
  struct Case {
    double p, exact;
  };
  for (const Case c : {Case{0, 1e-6}, Case{1, 10e-6}, Case{50, 500e-6}, Case{95, 950e-6}, Case{99, 990e-6}}) {
    SCOPED_TRACE(c.p);
    EXPECT_NEAR(stats.percentile(c.p), c.exact, c.exact * 1e-3);
  }
  // The longest frame is exact.
  EXPECT_DOUBLE_EQ(stats.percentile(100), 1000e-6);
}

TEST(RunStats, TimesOutsideTheHistogramStillCount) {
  qv::RunStats stats;
  stats.frame(0, 1);       // below the finest bucket
  stats.frame(-1, 1);      // a clock that stepped back
  stats.frame(5000.0, 1);  // longer than the last bucket
  stats.frame(std::nan(""), 1);
  EXPECT_LE(stats.percentile(75), 1e-7);
  EXPECT_DOUBLE_EQ(stats.percentile(100), 5000.0);
}

}  // namespace
