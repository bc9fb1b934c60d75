// How long one run lasts: a fresh headless game in a gameplay scene, played by
// the human-like driver or left without input, until the first crash or a cap.
// The run-length benchmark and the traffic's fairness test measure with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace qv {

struct RunLength {
  double seconds = 0;  // game time from the scene's start to the crash, or the cap
  bool capped = false;
};

// Empty when the game could not be run (the reason is on `err`).
[[nodiscard]] std::optional<RunLength> measureRunLength(const std::string& scene, bool humanDriver, std::uint64_t seed,
                                                        double capSeconds, const std::filesystem::path& dataDir,
                                                        std::ostream& err);

}  // namespace qv
