// Strict on reading: the text comes from the settings file, which a user or a
// damaged disk can change, so anything but the exact form is refused.
#include "menus/packed_date.h"

#include <charconv>

namespace packed_date {
namespace {

constexpr std::uint64_t kLocalBit = 1ULL << 63;
constexpr std::uint64_t kUtcBit = 1ULL << 62;
constexpr std::uint64_t kTicksMask = kUtcBit - 1;
constexpr std::int64_t kMicrosPerDay = 86'400'000'000LL;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

std::string write(const qv::DateTime& moment) {
  // Clamped to the representable years before multiplying, so no clock value overflows.
  constexpr std::int64_t kMinMicros = -kUnixEpochTicks / kTicksPerMicro;
  constexpr std::int64_t kMaxMicros = (kMaxTicks - kUnixEpochTicks) / kTicksPerMicro;
  std::int64_t micros = moment.unixMicros;
  if (micros < kMinMicros) micros = kMinMicros;
  if (micros > kMaxMicros) micros = kMaxMicros;
  const std::int64_t ticks = micros * kTicksPerMicro + kUnixEpochTicks;
  const std::uint64_t packed = static_cast<std::uint64_t>(ticks) | kLocalBit;
  return std::to_string(static_cast<std::int64_t>(packed));
}

std::optional<qv::DateTime> read(std::string_view text, int localOffsetMinutes) {
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
  const auto bits = static_cast<std::uint64_t>(value);
  if ((bits & kLocalBit) == 0 || (bits & kUtcBit) != 0) return std::nullopt;
  const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if (ticks > kMaxTicks) return std::nullopt;
  return qv::DateTime{floorDiv(ticks - kUnixEpochTicks, kTicksPerMicro), localOffsetMinutes};
}

std::int64_t localDay(const qv::DateTime& moment) {
  return floorDiv(moment.unixMicros + static_cast<std::int64_t>(moment.utcOffsetMinutes) * 60'000'000LL, kMicrosPerDay);
}

}  // namespace packed_date
