// Random ranges and the ISO 8601 reading of the device clock.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/clock.h"
#include "platform/core/random.h"

namespace {

struct IntRange {
  // Half-open: lo can come out, hi cannot. {-3, 3} stands for the six values -3 to 2, and {0, 1}
  // leaves only 0.
  int lo, hi;
};
// gtest finds this by the argument's type, so it has to stay in the same namespace as IntRange.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const IntRange& c, std::ostream* os) { *os << "[" << c.lo << ", " << c.hi << ")"; }

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, CoversLowToJustBelowHigh) {
  const IntRange c = GetParam();
  // The fixed seed makes the run repeatable, so the coverage check below cannot pass one time and
  // fail the next.
  qv::Random r(7);
  std::set<int> seen;
  // The widest range has 30 values, so 4000 draws give each about 133 chances.
  for (int i = 0; i < 4000; ++i) {
    int v = r.range(c.lo, c.hi);
    ASSERT_GE(v, c.lo);
    ASSERT_LT(v, c.hi);
    seen.insert(v);
  }
  // The draws were all inside [lo, hi), so as many distinct values as the range is wide means that
  // none was left out. For {100, 130} that is 30.
  EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo);
}

INSTANTIATE_TEST_SUITE_P(All, RandomIntRange,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{0, 6}, IntRange{-3, 3},
                                           IntRange{100, 130}));

TEST(Random, EmptyOrReversedIntRangeGivesItsLowEnd) {
  qv::Random r(1);
  // An empty range has nothing to draw from, so the first argument comes back, and a reversed one
  // gives 5 rather than 2.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
}

TEST(Random, FloatRangeIsClosedAndFillsTheInterval) {
  qv::Random r(3);
  // Both start beyond the opposite end of the interval, so the first draw replaces both.
  float lo = 10, hi = -10;
  for (int i = 0; i < 20000; ++i) {
    float v = r.range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The last hundredth at an end is 1/500 of the width of 5, so about 40 of the 20000 draws should
  // fall there.
  EXPECT_LT(lo, -1.99f);
  EXPECT_GT(hi, 2.99f);
  EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
  // Unlike the int overload, which falls back to its first argument, this one only has to stay
  // between the two numbers, whichever comes first.
  float v = r.range(3.0f, 1.0f);  // given backwards
  EXPECT_GE(v, 1.0f);
  EXPECT_LE(v, 3.0f);
}

TEST(Random, SameSeedSameSequence) {
  qv::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    // The |= calls c on each pass, even after a difference was found, so all three generators stay
    // at the same draw. A single difference is enough, as two sequences may agree on a value by
    // chance.
    differs |= x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
  a.seed(42);
  b.seed(42);
  EXPECT_EQ(a.value(), b.value());
}

// One text and what it must parse to. The last two fields are compared only if ok is true, so
// rejected texts carry zeros there.
struct IsoCase {
  const char* text;
  bool ok;
  // The instant in UTC, with the offset already taken off: 23:59 at +01:00 is 22:59 UTC.
  long long unixMicros;
  // Positive east of UTC: -05:30 is -(5 * 60 + 30) = -330.
  int offsetMinutes;
};
void PrintTo(const IsoCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Iso8601 : public ::testing::TestWithParam<IsoCase> {};

TEST_P(Iso8601, Parses) {
  const IsoCase c = GetParam();
  // Neither number is zero, so a parser that clears or half fills its output before it rejects the
  // text is caught.
  const qv::DateTime before{123, 45};
  qv::DateTime t = before;
  EXPECT_EQ(qv::parseIso8601(c.text, t), c.ok) << c.text;
  if (c.ok) {
    EXPECT_EQ(t.unixMicros, c.unixMicros) << c.text;
    EXPECT_EQ(t.utcOffsetMinutes, c.offsetMinutes) << c.text;
  } else {
    EXPECT_EQ(t.unixMicros, before.unixMicros) << "a rejected text must leave the value alone: " << c.text;
    EXPECT_EQ(t.utcOffsetMinutes, before.utcOffsetMinutes) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Valid, Iso8601,
    ::testing::Values(IsoCase{"1970-01-01T00:00:00Z", true, 0, 0},
                      IsoCase{"2025-12-23T00:00:00Z", true, 1766448000000000, 0},
                      IsoCase{"2026-12-23T23:59:00+01:00", true, 1798066740000000, 60},
                      IsoCase{"2026-12-23T23:59:00+0100", true, 1798066740000000, 60},
                      IsoCase{"2026-12-23T23:59:00+01", true, 1798066740000000, 60},
                      IsoCase{"2026-12-23T23:59:00-05:30", true, 1798090140000000, -330},
                      IsoCase{"2026-12-23T23:59:00", true, 1798070340000000, 0},
                      IsoCase{"2026-12-23T23:59", true, 1798070340000000, 0},
                      IsoCase{"2026-12-23 23:59:00", true, 1798070340000000, 0},
                      IsoCase{"2026-12-23", true, 1797984000000000, 0},
                      IsoCase{"2026-12-23T23:59:00.25Z", true, 1798070340250000, 0},
                      IsoCase{"2024-02-29T12:00:00Z", true, 1709208000000000, 0},
                      IsoCase{"2000-03-01T00:00:00+14:00", true, 951818400000000, 840}));

// Each text breaks one rule: a day or month that does not exist, a field with too few digits, a
// sign or blank in front, a T or a dot with nothing after it, or something left over at the end.
// Offsets stop between +14:00, accepted above, and +15:00.
INSTANTIATE_TEST_SUITE_P(Invalid, Iso8601,
                         ::testing::Values(IsoCase{"", false, 0, 0}, IsoCase{"yesterday", false, 0, 0},
                                           IsoCase{"2026-13-01", false, 0, 0}, IsoCase{"2026-00-10", false, 0, 0},
                                           IsoCase{"2026-02-29", false, 0, 0}, IsoCase{"2026-04-31", false, 0, 0},
                                           IsoCase{"2026-1-05", false, 0, 0}, IsoCase{"+2026-01-05", false, 0, 0},
                                           IsoCase{" 2026-01-05", false, 0, 0},
                                           IsoCase{"2026-12-23T", false, 0, 0},
                                           IsoCase{"2026-12-23T24:00", false, 0, 0},
                                           IsoCase{"2026-12-23T23:60", false, 0, 0},
                                           IsoCase{"2026-12-23T-1:30", false, 0, 0},
                                           IsoCase{"2026-12-23T23:59:00 ", false, 0, 0},
                                           IsoCase{"2026-12-23T23:59:00+1", false, 0, 0},
                                           IsoCase{"2026-12-23T23:59:00+01:0", false, 0, 0},
                                           IsoCase{"2026-12-23T23:59:00+0100abc", false, 0, 0},
                                           IsoCase{"2026-12-23T23:59:00+15:00", false, 0, 0},
                                           IsoCase{"2026-12-23T23:59:00.Z", false, 0, 0}));

}  // namespace
