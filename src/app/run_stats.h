// Figures for --stats: frame wall times, live objects, CPU time and memory.
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

namespace qv {

class RunStats {
 public:
  RunStats();
  void frame(double wallSeconds, std::size_t liveObjects);
  void sampleLive(std::size_t liveObjects);
  // Lines "stats: KEY VALUE..." so that they stand apart from JSON dump lines.
  void print(std::ostream& out, long long frames, double gameSeconds) const;
  // Nearest-rank percentile of the frame wall times, in seconds (0 without frames).
  [[nodiscard]] double percentile(double p) const;

 private:
  std::vector<float> frameSeconds_;  // float: a ten-hour soak stays under 10 MB
  std::size_t peakLive_ = 0;
  double cpuAtStart_ = 0;
};

// User plus system CPU seconds of this process.
[[nodiscard]] double processCpuSeconds();
// Peak resident memory of this process, in KiB.
[[nodiscard]] long peakResidentKiB();

}  // namespace qv
