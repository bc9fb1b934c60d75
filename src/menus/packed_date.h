// The packed 64-bit form of a local date and time kept under "CurDate3": bit 63
// set and bit 62 clear mark a local time, bits 0-61 hold the UTC instant in
// 100 ns ticks since 0001-01-01 00:00:00 UTC. It is stored as decimal text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/clock.h"

namespace packed_date {

inline constexpr std::int64_t kTicksPerMicro = 10;
inline constexpr std::int64_t kTicksPerDay = 864'000'000'000LL;
// Ticks from 0001-01-01 to 1970-01-01, and of the last moment of 9999-12-31.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999LL;

// The decimal text for a moment (its UTC instant; the zone only marks it local).
std::string write(const qv::DateTime& moment);

// Reads text written by write() back as a moment in the zone `localOffsetMinutes`.
// Nothing when the text is not a whole 64-bit decimal number, lacks the local
// marking, or holds an instant outside 0001-01-01 .. 9999-12-31.
std::optional<qv::DateTime> read(std::string_view text, int localOffsetMinutes);

// The local calendar day of a moment, counted from 1970-01-01 (earlier days negative).
std::int64_t localDay(const qv::DateTime& moment);

}  // namespace packed_date
