// The stored visit date: exact packed form on writing, strict on reading.
#include "menus/packed_date.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

constexpr std::int64_t kMicros = 1'000'000;
constexpr std::int64_t k2000 = 946'684'800LL * kMicros;  // 2000-01-01 00:00:00 UTC

TEST(PackedDateTest, WritesTheLocalMarkedUtcInstant) {
  // The UTC instant is stored; the zone only marks the value as a local time.
  EXPECT_EQ(packed_date::write({k2000, 0}), "-8592549220854775808");
  EXPECT_EQ(packed_date::write({k2000, 120}), "-8592549220854775808");
  EXPECT_EQ(packed_date::write({0, 0}), std::to_string(packed_date::kUnixEpochTicks - INT64_MAX - 1));
}

TEST(PackedDateTest, ReadsBackIntoTheCurrentZone) {
  const qv::DateTime moments[] = {
      {k2000, 0}, {k2000 + 123'456'789, 60}, {-5 * kMicros, -300}, {1766448000LL * kMicros, 330}};
  for (const auto& m : moments) {
    for (int zone : {0, 60, -480, 345}) {
      auto back = packed_date::read(packed_date::write(m), zone);
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(back->unixMicros, m.unixMicros);
      EXPECT_EQ(back->utcOffsetMinutes, zone);
    }
  }
}

TEST(PackedDateTest, RefusesAnythingButTheExactForm) {
  const char* bad[] = {
      "",
      "abc",
      "-",
      " -8592549220854775808",  // padded
      "-8592549220854775808 ",
      "-8592549220854775808x",
      "+630822816000000000",
      "630822816000000000",     // no local marking (an unmarked time)
      "5242508834427387904",    // marked as UTC, not local
      "-3980863202427387904",   // both marks set
      "-99999999999999999999",  // beyond 64 bits
      "-4611686018427387905",   // local, but the instant lies past 9999-12-31
      "1.5",
  };
  for (const char* text : bad) EXPECT_FALSE(packed_date::read(text, 0).has_value()) << '"' << text << '"';
}

TEST(PackedDateTest, RandomTextNeverYieldsADateOutsideTheCalendar) {
  // The reader takes whatever the settings file holds; mutated and random texts
  // must either be refused or name a moment between the years 1 and 9999.
  std::mt19937_64 gen(7);
  const std::string seeds[] = {"-8592549220854775808", "-8584036005988089148", "0", "-1", "9223372036854775807"};
  const std::string alphabet = "0123456789-+ x.";
  const std::int64_t lo = -packed_date::kUnixEpochTicks / 10 - 1;
  const std::int64_t hi = (packed_date::kMaxTicks - packed_date::kUnixEpochTicks) / 10 + 1;
  for (int i = 0; i < 20000; ++i) {
    std::string s = seeds[gen() % std::size(seeds)];
    for (int edits = 1 + static_cast<int>(gen() % 4); edits > 0; --edits) {
      const std::size_t at = s.empty() ? 0 : gen() % (s.size() + 1);
      const char c = alphabet[gen() % alphabet.size()];
      switch (gen() % 3) {
        case 0:
          s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), c);
          break;
        case 1:
          if (at < s.size()) s.erase(at, 1);
          break;
        default:
          if (at < s.size()) s[at] = c;
          break;
      }
    }
    if (auto d = packed_date::read(s, 0)) {
      EXPECT_GE(d->unixMicros, lo) << s;
      EXPECT_LE(d->unixMicros, hi) << s;
    }
  }
}

TEST(PackedDateTest, LocalDaysFollowTheZone) {
  // 2000-01-01 00:30 UTC is still 1999-12-31 one hour west of Greenwich.
  const std::int64_t t = k2000 + 30 * 60 * kMicros;
  EXPECT_EQ(packed_date::localDay({t, 0}), 10957);
  EXPECT_EQ(packed_date::localDay({t, -60}), 10956);
  EXPECT_EQ(packed_date::localDay({-1, 0}), -1);
}

}  // namespace
