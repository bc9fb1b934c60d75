// The device's local date and time, with its time-zone offset.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// An instant as seconds since the Unix epoch (UTC), with the local zone's
// offset from UTC in minutes.
struct DateTime {
  std::int64_t unixMicros = 0;
  int utcOffsetMinutes = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  [[nodiscard]] virtual DateTime now() const = 0;
};

// The machine's clock and zone.
class SystemClock final : public Clock {
 public:
  [[nodiscard]] DateTime now() const override;
};

// A clock that tests and the scenario runner set; it advances with game frames
// only when told.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(DateTime t = {}) : t_(t) {}
  [[nodiscard]] DateTime now() const override { return t_; }
  void set(DateTime t) { t_ = t; }
  void advanceSeconds(double s) { t_.unixMicros += static_cast<std::int64_t>(s * 1e6); }

 private:
  DateTime t_;
};

// Parses "2026-12-23T23:59:00+01:00" (also "Z", "+0100", "+01", fractional seconds, a date
// alone, or no zone meaning UTC). Returns false and leaves `out` alone on anything else.
bool parseIso8601(const char* text, DateTime& out);

// The machine's current UTC time as "20261223-235900", to tell apart files set
// aside at different moments.
[[nodiscard]] std::string utcFileStamp();

}  // namespace qv
