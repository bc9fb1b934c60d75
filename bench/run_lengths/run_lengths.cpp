// How long runs last: seeded runs of each gameplay scene, played by the
// human-like driver and with no input at all, each in a fresh headless game,
// and the distribution of their lengths in seconds of game time.
//
//   qv_run_lengths [--runs N] [--first-seed S] [--cap SECONDS] [--scene NAME]
//                  [--driver human|none] [--list]
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_length.h"

namespace {

// Plays many seeded runs and prints one row of length statistics for each pair of scene and
// driver. main reads the options into Settings, then has measureRunLength play the runs one after
// another, each in its own folder under a temporary root. Every pair gets the same consecutive
// seeds, so its rows can be compared. The exit code is 0 when all runs were played, 1 when one
// could not be, and 2 for bad options or when no temporary folder can be made.
enum class Driver { Human, None };

struct Settings {
  int runs = 200;
  std::uint64_t firstSeed = 1;
  double cap = 300;  // game seconds; a run still going then counts as this long
  std::vector<std::string> scenes{"highWayGameplay", "cityGameplay"};
  std::vector<Driver> drivers{Driver::Human, Driver::None};
  bool list = false;
};

// Linear between the nearest ranks, as spreadsheets do.
double percentile(const std::vector<double>& sorted, double p) {
  // Needs an ascending, non-empty list, since size() - 1 would wrap round on an empty one; --runs
  // being at least 1 ensures that. For 10, 20, 30, 40 and p 0.5 the position is 1.5, halfway
  // between 20 and 30, so the result is 25.
  const double at = p * static_cast<double>(sorted.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(at));
  // Held at the last index, so that p = 1 does not read past the end.
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

// The whole text must be the number: "12x" is refused although from_chars reads the 12, and so is
// a value too large for T. out may have changed even then, so callers stop on false.
template <class T>
bool number(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

int usage(const std::string& why) {
  std::cerr << "qv_run_lengths: " << why
            << "\nusage: qv_run_lengths [--runs N] [--first-seed S] [--cap SECONDS] [--scene NAME]"
               " [--driver human|none] [--list]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string_view v = hasValue ? argv[i + 1] : "";
    if (a == "--list") {
      s.list = true;
      continue;
    }
    // An unknown option in last place also ends up here, before its name is looked at, hence the
    // double wording.
    if (!hasValue) return usage(std::string(a) + ": missing value or unknown option");
    // The value is consumed whatever it looks like: "--scene --list" asks for a scene called
    // "--list".
    ++i;
    if (a == "--runs") {
      if (!number(v, s.runs) || s.runs < 1) return usage("--runs: expected a whole number above 0");
    } else if (a == "--first-seed") {
      if (!number(v, s.firstSeed)) return usage("--first-seed: expected a whole number");
    } else if (a == "--cap") {
      // Written as !(cap > 0) because from_chars accepts "nan", which cap <= 0 would let through.
      if (!number(v, s.cap) || !(s.cap > 0)) return usage("--cap: expected seconds above 0");
    } else if (a == "--scene") {
      // Replaces both default scenes; if the option is repeated, the last one counts.
      s.scenes = {std::string(v)};
    } else if (a == "--driver") {
      if (v == "human")
        s.drivers = {Driver::Human};
      else if (v == "none")
        s.drivers = {Driver::None};
      else
        return usage("--driver: expected human or none");
    } else {
      return usage("unknown option " + std::string(a));
    }
  }

  // mkdtemp overwrites the X's in place with a unique ending, so the pattern has to be a writable
  // string, and root is taken from it only afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-run-lengths-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return usage("cannot make a temporary folder");
  const std::filesystem::path root = pattern;

  std::printf("%d seeded runs from seed %llu, each capped at %.0f s of game time (capped runs count as %.0f s)\n",
              s.runs, static_cast<unsigned long long>(s.firstSeed), s.cap, s.cap);
  std::printf("%-16s %-6s %8s %8s %8s %9s %7s\n", "scene", "driver", "median", "p10", "p90", "<=10s", "capped");
  for (const std::string& scene : s.scenes)
    for (Driver driver : s.drivers) {
      std::vector<double> lengths;
      int capped = 0;
      for (int k = 0; k < s.runs; ++k) {
        const std::uint64_t seed = s.firstSeed + static_cast<std::uint64_t>(k);
        // A fresh folder each run, so that no run sees what an earlier one stored.
        const std::filesystem::path dir = root / std::to_string(k);
        const std::optional<qv::RunLength> r =
            qv::measureRunLength(scene, driver == Driver::Human, seed, s.cap, dir, std::cerr);
        if (!r) {
          std::cerr << "qv_run_lengths: " << scene << " seed " << seed << " could not be played\n";
          return 1;
        }
        // Folder names repeat for the next scene or driver, so each is removed before its number
        // comes round again.
        std::filesystem::remove_all(dir);
        lengths.push_back(r->seconds);
        capped += r->capped;
        if (s.list)
          std::printf("run %s %s seed %llu: %.2f s%s\n", scene.c_str(), driver == Driver::Human ? "human" : "none",
                      static_cast<unsigned long long>(seed), r->seconds, r->capped ? " (capped)" : "");
      }
      std::vector<double> sorted = lengths;
      std::sort(sorted.begin(), sorted.end());
      // A run of exactly 10 s counts as early; 30 such runs out of 200 print as 15.0%.
      const auto early = std::count_if(sorted.begin(), sorted.end(), [](double t) { return t <= 10.0; });
      std::printf("%-16s %-6s %7.1fs %7.1fs %7.1fs %8.1f%% %7d\n", scene.c_str(),
                  driver == Driver::Human ? "human" : "none", percentile(sorted, 0.5), percentile(sorted, 0.1),
                  percentile(sorted, 0.9), 100.0 * static_cast<double>(early) / static_cast<double>(sorted.size()),
                  capped);
      // Shows each row as soon as its runs are done, even when the output goes to a pipe or a
      // file.
      std::fflush(stdout);
    }
  std::filesystem::remove_all(root);
  return 0;
}
