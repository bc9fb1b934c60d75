// Clocks and the ISO 8601 form the scenario runner's `clock` command takes.
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace qv {

// Produces a UTC instant in microseconds since 1970 together with a zone offset in minutes. now()
// gets both from the system clock and the local zone. parseIso8601 reads text from left to right,
// counts days with daysFromCivil and takes the offset off last.
DateTime SystemClock::now() const {
  using namespace std::chrono;
  auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(us / 1000000);
  std::tm local{};
  localtime_r(&secs, &local);
  return {us, static_cast<int>(local.tm_gmtoff / 60)};
}

// Years run from March, so the leap day comes last, and each 400-year era has 146097 days.
// 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306, doe 135080: 584388 + 135080 - 719468 = 0.
static std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool parseIso8601(const char* s, DateTime& out) {
  int y, mo, d, h = 0, mi = 0, sec = 0, n = 0;
  if (std::sscanf(s, "%4d-%2d-%2d%n", &y, &mo, &d, &n) != 3) return false;
  const char* p = s + n;
  if (*p == 'T' || *p == ' ') {
    int m2 = 0;
    // Minutes are required once a time begins; seconds may be left out. %n does not count towards
    // the result of sscanf.
    if (std::sscanf(p + 1, "%2d:%2d%n", &h, &mi, &m2) != 2) return false;
    p += 1 + m2;
    if (*p == ':') {
      int m3 = 0;
      if (std::sscanf(p + 1, "%2d%n", &sec, &m3) != 1) return false;
      p += 1 + m3;
    }
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60) return false;
  int offset = 0;
  if (*p == 'Z') {
    ++p;
  } else if (*p == '+' || *p == '-') {
    int sign = *p == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (std::strlen(p + 1) >= 5 && p[3] == ':') {
      if (std::sscanf(p + 1, "%2d:%2d", &oh, &om) != 2) return false;
      p += 6;
    } else {
      if (std::sscanf(p + 1, "%2d%2d", &oh, &om) < 1) return false;
      p += std::strlen(p);
    }
    if (oh > 14 || om > 59) return false;
    offset = sign * (oh * 60 + om);
  }
  if (*p != '\0') return false;
  std::int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  std::int64_t localSecs = days * 86400 + h * 3600 + mi * 60 + sec;
  // "2024-01-01T02:00+02:00" has offset 120, so 7200 seconds come off, giving midnight UTC.
  // Without a zone the offset stays 0.
  out.unixMicros = (localSecs - offset * 60) * 1000000;
  out.utcOffsetMinutes = offset;
  return true;
}

}  // namespace qv
