// The --stats figures.
#include "app/run_stats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {

// Gathers a run's figures in constant memory: each frame time is counted in a histogram whose
// bucket tops grow by a fixed ratio, beside the longest time and the peak of live objects.
// percentile walks the counts back to a time, and print writes the figures with the CPU time spent
// since the object was made. CPU and memory figures cover the whole process, not just the frames.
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

long residentKiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  if (read != 2) return 0;
  // statm counts pages: 1000 resident pages of 4096 bytes give 4000 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

namespace {

// Bucket i holds times up to kFloor * kRatio^i; below kFloor all go to 0, and
// the last bucket takes everything longer.
constexpr double kFloor = 1e-7;
constexpr double kRatio = 1.001;
const double kLogRatio = std::log(kRatio);
constexpr std::size_t kBuckets = 23100;  // up to about 1000 s

std::size_t bucketOf(double s) {
  // Written as a negation so that NaN goes to bucket 0 too, as zero and negative times do.
  if (!(s > kFloor)) return 0;
  // Rounding up picks the first bucket whose top reaches s: 1 ms gives 9214.94, so bucket 9215,
  // with its top at about 1.00006 ms.
  const auto i = static_cast<std::size_t>(std::ceil(std::log(s / kFloor) / kLogRatio));
  return std::min(i, kBuckets - 1);
}

double bucketTop(std::size_t i) { return kFloor * std::exp(static_cast<double>(i) * kLogRatio); }

}  // namespace

RunStats::RunStats() : buckets_(kBuckets, 0), cpuAtStart_(processCpuSeconds()) {}

void RunStats::frame(double wallSeconds, std::size_t liveObjects) {
  ++buckets_[bucketOf(wallSeconds)];
  ++frames_;
  maxSeconds_ = std::max(maxSeconds_, wallSeconds);
  sampleLive(liveObjects);
}

void RunStats::sampleLive(std::size_t liveObjects) { peakLive_ = std::max(peakLive_, liveObjects); }

double RunStats::percentile(double p) const {
  if (frames_ == 0) return 0;
  const auto n = static_cast<double>(frames_);
  auto rank = static_cast<std::uint64_t>(std::ceil(p / 100.0 * n));
  // p 0 would give rank 0, which an empty first bucket already meets. With 150 frames, p 99 gives
  // 148.5, so rank 149.
  rank = std::clamp<std::uint64_t>(rank, 1, frames_);
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    seen += buckets_[i];
    // The last bucket has no real top, so the longest time stands in; elsewhere the cap keeps a
    // percentile from exceeding that time.
    if (seen >= rank) return i + 1 == buckets_.size() ? maxSeconds_ : std::min(bucketTop(i), maxSeconds_);
  }
  return maxSeconds_;
}

void RunStats::print(std::ostream& out, double gameSeconds) const {
  char line[256];
  auto ms = [&](double p) { return percentile(p) * 1e3; };
  std::snprintf(line, sizeof line, "stats: frames %llu\n", static_cast<unsigned long long>(frames_));
  out << line;
  std::snprintf(line, sizeof line, "stats: game-seconds %.3f\n", gameSeconds);
  out << line;
  std::snprintf(line, sizeof line, "stats: cpu-seconds %.3f\n", processCpuSeconds() - cpuAtStart_);
  out << line;
  std::snprintf(line, sizeof line, "stats: frame-ms p50 %.4f p95 %.4f p99 %.4f max %.4f\n", ms(50), ms(95), ms(99),
                ms(100));
  out << line;
  std::snprintf(line, sizeof line, "stats: peak-live-objects %zu\n", peakLive_);
  out << line;
  std::snprintf(line, sizeof line, "stats: peak-rss-kib %ld\n", peakResidentKiB());
  out << line;
}

void RunStats::printSample(std::ostream& out, double realSeconds, std::size_t liveObjects,
                           const std::string& scene) const {
  char line[128];
  std::snprintf(line, sizeof line, "stats: sample %.3f %zu %ld ", realSeconds, liveObjects, residentKiB());
  // The scene name bypasses the fixed buffer, so a long one is not cut.
  out << line << scene << '\n';
  out.flush();
}

}  // namespace qv
