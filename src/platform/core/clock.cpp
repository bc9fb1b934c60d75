// Clocks and the ISO 8601 form the scenario runner's `clock` command takes.
#include "platform/core/clock.h"

#include <chrono>
#include <ctime>

namespace qv {

// The offset is taken from the same instant as the timestamp, so it follows daylight saving at
// that moment; tm_gmtoff is in seconds east of UTC, so 3600 becomes 60.
DateTime SystemClock::now() const {
  using namespace std::chrono;
  auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(us / 1000000);
  std::tm local{};
  localtime_r(&secs, &local);
  return {us, static_cast<int>(local.tm_gmtoff / 60)};
}

// Fields run from year to second at fixed width, so stamps sort as text in time order.
std::string utcFileStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
  return buf;
}

// Counts days from 1970-01-01. Years start in March here, which puts the leap day last and lets
// one formula give the day of year. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and
// doe 135080; 584388 + 135080 - 719468 = 0.
static std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

namespace {

// Reads exactly `n` digits; no signs, no spaces.
bool digits(const char*& p, int n, int& out) {
  // Both p and out change only on success; a terminator fails the digit test, so a short string is
  // never read past its end.
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    v = v * 10 + (p[i] - '0');
  }
  p += n;
  out = v;
  return true;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

bool parseIso8601(const char* s, DateTime& out) {
  // YYYY-MM-DD[(T| )hh:mm[:ss[.fff]]][Z|(+|-)hh[[:]mm]]; anything else is refused
  // and `out` is left as it was.
  if (!s) return false;
  const char* p = s;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  std::int64_t micros = 0;
  if (!digits(p, 4, y) || *p++ != '-' || !digits(p, 2, mo) || *p++ != '-' || !digits(p, 2, d)) return false;
  // The month must be checked first, because daysInMonth indexes its table with it.
  if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo)) return false;
  if (*p == 'T' || *p == ' ') {
    ++p;
    if (!digits(p, 2, h) || *p++ != ':' || !digits(p, 2, mi)) return false;
    if (*p == ':') {
      ++p;
      if (!digits(p, 2, sec)) return false;
      if (*p == '.' || *p == ',') {
        ++p;
        int n = 0;
        std::int64_t scale = 100000;
        for (; *p >= '0' && *p <= '9'; ++p, ++n) {
          // ".25" gives 200000 + 50000 micros. After six digits scale is 0, so further digits are
          // accepted but add nothing.
          micros += (*p - '0') * scale;
          scale /= 10;
        }
        if (n == 0) return false;
      }
    }
    if (h > 23 || mi > 59 || sec > 59) return false;
  }
  int offset = 0;
  if (*p == 'Z') {
    ++p;
  } else if (*p == '+' || *p == '-') {
    const int sign = *p++ == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (!digits(p, 2, oh)) return false;
    if (*p == ':') {
      ++p;
      if (!digits(p, 2, om)) return false;
    } else if (*p != '\0' && !digits(p, 2, om)) {
      return false;
    }
    if (oh > 14 || om > 59 || oh * 60 + om > 14 * 60) return false;
    offset = sign * (oh * 60 + om);
  }
  if (*p != '\0') return false;
  const std::int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  const std::int64_t localSecs = days * 86400 + h * 3600 + mi * 60 + sec;
  // Local time minus offset is UTC: 00:30 at +01:00 is 23:30 the day before.
  out.unixMicros = (localSecs - offset * 60) * 1000000 + micros;
  out.utcOffsetMinutes = offset;
  return true;
}

}  // namespace qv
