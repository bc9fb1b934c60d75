// Figures for --stats: frame wall times, live objects, CPU time and memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace qv {

class RunStats {
 public:
  RunStats();
  void frame(double wallSeconds, std::size_t liveObjects);
  void sampleLive(std::size_t liveObjects);
  // Lines "stats: KEY VALUE..." so that they stand apart from JSON dump lines.
  void print(std::ostream& out, double gameSeconds) const;
  // One line "stats: sample T LIVE RSS_KIB SCENE" for watching a long run grow.
  void printSample(std::ostream& out, double realSeconds, std::size_t liveObjects, const std::string& scene) const;
  // Nearest-rank percentile of the frame wall times, in seconds (0 without
  // frames), to within 0.1 %: the times are kept as a histogram, so that a run
  // of any length takes the same memory.
  [[nodiscard]] double percentile(double p) const;

 private:
  std::vector<std::uint32_t> buckets_;
  std::uint64_t frames_ = 0;
  double maxSeconds_ = 0;
  std::size_t peakLive_ = 0;
  double cpuAtStart_ = 0;
};

// User plus system CPU seconds of this process.
[[nodiscard]] double processCpuSeconds();
// Peak resident memory of this process, in KiB.
[[nodiscard]] long peakResidentKiB();
// Resident memory of this process now, in KiB (0 where it cannot be read).
[[nodiscard]] long residentKiB();

}  // namespace qv
