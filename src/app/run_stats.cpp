// The --stats figures.
#include "app/run_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {

double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return secs(u.ru_utime) + secs(u.ru_stime);
}

long peakResidentKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;  // KiB on Linux
}

RunStats::RunStats() : cpuAtStart_(processCpuSeconds()) {}

void RunStats::frame(double wallSeconds, std::size_t liveObjects) {
  frameSeconds_.push_back(static_cast<float>(wallSeconds));
  sampleLive(liveObjects);
}

void RunStats::sampleLive(std::size_t liveObjects) { peakLive_ = std::max(peakLive_, liveObjects); }

double RunStats::percentile(double p) const {
  if (frameSeconds_.empty()) return 0;
  std::vector<float> v = frameSeconds_;
  std::sort(v.begin(), v.end());
  const auto n = static_cast<double>(v.size());
  auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * n));
  rank = std::clamp<std::size_t>(rank, 1, v.size());
  return v[rank - 1];
}

void RunStats::print(std::ostream& out, long long frames, double gameSeconds) const {
  char line[256];
  auto ms = [&](double p) { return percentile(p) * 1e3; };
  std::snprintf(line, sizeof line, "stats: frames %lld\n", frames);
  out << line;
  std::snprintf(line, sizeof line, "stats: game-seconds %.3f\n", gameSeconds);
  out << line;
  std::snprintf(line, sizeof line, "stats: cpu-seconds %.3f\n", processCpuSeconds() - cpuAtStart_);
  out << line;
  std::snprintf(line, sizeof line, "stats: frame-ms p50 %.4f p90 %.4f p99 %.4f max %.4f\n", ms(50), ms(90), ms(99),
                ms(100));
  out << line;
  std::snprintf(line, sizeof line, "stats: peak-live-objects %zu\n", peakLive_);
  out << line;
  std::snprintf(line, sizeof line, "stats: peak-rss-kib %ld\n", peakResidentKiB());
  out << line;
}

}  // namespace qv
