// The program's command line, as the desktop game and the headless runner read it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/setting_value.h"

namespace qv {

// The program's exit statuses; scripts that drive the runner test them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCannotStart = 1;    // no scene, data folder unusable, no autopilot, no desktop
inline constexpr int kExitUsage = 2;          // a bad command line or script: nothing was run
inline constexpr int kExitCommandFailed = 3;  // the run finished, but a command could not be carried out

// The range --dt accepts.
inline constexpr double kMinFrameSeconds = 0.0001;
inline constexpr double kMaxFrameSeconds = 1;

struct AppOptions {
  bool headless = false;
  std::optional<std::string> scene;  // else build index 0
  // --seed; without it the headless runner uses 0 (runs repeat) and the window the
  // machine's entropy (every install its own luck).
  std::optional<std::uint64_t> seed;
  double dt = 1.0 / 60.0;         // real seconds per frame
  std::optional<double> seconds;  // real seconds to run
  std::optional<std::filesystem::path> script;
  bool autopilot = false;
  bool humanDriver = false;                      // --autopilot human: plays as a person would
  bool tour = false;                             // the whole game, the runs by the autopilot
  std::optional<std::filesystem::path> dataDir;  // else defaultDataDir()
  int screenWidth = 800;
  int screenHeight = 480;
  std::optional<std::string> adServer;  // the ad server's base address
  bool stats = false;
  // With --stats: a "stats: sample" line every so many game seconds.
  std::optional<double> sampleEvery;
  // Headless only: stored settings written before the first frame, in order.
  std::vector<SettingAssignment> settings;
  // Headless only: the ad networks every format allows, in place of the build's.
  std::optional<std::vector<int>> allowNetworks;
  // The window saves its picture at this game time, then the program exits.
  std::optional<std::filesystem::path> screenshot;
  double screenshotAt = 0;
};

}  // namespace qv
