// The command line, read with CLI11. Any mistake is one clear line and exit status 2.
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

namespace qv {
namespace {

bool parseScreen(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p1, ec1] = std::from_chars(b, b + x, w);
  auto [p2, ec2] = std::from_chars(b + x + 1, e, h);
  return ec1 == std::errc() && ec2 == std::errc() && p1 == b + x && p2 == e && w > 0 && h > 0 && w <= 16384 &&
         h <= 16384;
}

// Numbers are read here rather than by CLI11, which wraps "-3" into an unsigned
// seed and prints the whole double range for a bad --dt.
template <class T>
bool parseWhole(const std::string& s, T& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  if constexpr (std::is_floating_point_v<T>) {
    if (ec == std::errc() && !std::isfinite(out)) return false;
  }
  return b != e && ec == std::errc() && p == e;
}

}  // namespace

std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& o, std::ostream& out,
                                    std::ostream& err) {
  CLI::App app{"Quorvane: the desktop game, or with --headless the scenario runner.", "quorvane"};
  // The second line tells scripts (scripts/play) whether a window can be opened.
#ifdef QV_HAVE_DESKTOP
  const char* frontEnds = "front ends: desktop headless";
#else
  const char* frontEnds = "front ends: headless";
#endif
  app.set_version_flag("--version", std::string("quorvane ") + QV_VERSION + "\n" + frontEnds);

  std::string scene, driver, script, dataDir, screen, adServer, seed, dt, seconds, screenshot, at, sampleEvery;
  app.add_flag("--headless", o.headless, "Run without a window: fixed frame time, scripted input, JSON dumps");
  auto* sceneOpt =
      app.add_option("--scene", scene, "Start in this scene (default: the start-up scene)")->type_name("NAME");
  auto* seedOpt = app.add_option("--seed", seed, "Random seed, a whole number >= 0 (default 0)")->type_name("N");
  auto* dtOpt = app.add_option("--dt", dt, "Real seconds per frame (default 1/60)")->type_name("S");
  auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after this many real seconds")->type_name("S");
  auto* scriptOpt =
      app.add_option("--script", script, "Scenario script to run (see README: Scenario runner)")->type_name("FILE");
  auto* autopilotOpt = app.add_option("--autopilot", driver,
                                      "Play by itself; 'human': as a person would, seeing only the picture, "
                                      "with a reaction time and a hand's tilt")
                           ->expected(0, 1)
                           ->type_name("[human]");
  app.add_flag("--tour", o.tour,
               "Play the whole game by itself: consent, menus, shop, both roads, ads, days going by, the exit prompt");
  auto* dataOpt =
      app.add_option("--data-dir", dataDir, "Folder of the stored settings (default: the user's data folder)")
          ->type_name("DIR");
  auto* screenOpt =
      app.add_option("--screen", screen, "Reported screen size in pixels (default 800x480)")->type_name("WxH");
  auto* adOpt =
      app.add_option("--ad-server", adServer, "Base address of the ad server (http:// or https://)")->type_name("URL");
  auto* shotOpt = app.add_option("--screenshot", screenshot, "In the window: save a PNG of the picture, then exit")
                      ->type_name("FILE");
  auto* atOpt =
      app.add_option("--at", at, "With --screenshot: game seconds to take it at (default 0)")->type_name("SECONDS");
  app.add_flag("--stats", o.stats, "At the end, print frame and memory figures (lines starting 'stats:')");
  auto* sampleOpt =
      app.add_option("--sample-every", sampleEvery,
                     "With --stats: also print live objects and resident memory every so many game seconds")
          ->type_name("S");

  auto fail = [&](const std::string& message) {
    err << "quorvane: " << message << "\nRun 'quorvane --help' for the options.\n";
    return kExitUsage;
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --help-all, --version
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    return fail(e.what());
  }

  if (sceneOpt->count()) {
    if (scene.empty()) return fail("--scene: the scene name is empty");
    o.scene = scene;
  }
  if (autopilotOpt->count()) {
    if (!driver.empty() && driver != "human")
      return fail("--autopilot: expected nothing or 'human', got '" + driver + "'");
    o.autopilot = true;
    o.humanDriver = driver == "human";
  }
  if (seedOpt->count() && !parseWhole(seed, o.seed))
    return fail("--seed: expected a whole number from 0 to 18446744073709551615, got '" + seed + "'");
  if (dtOpt->count() && (!parseWhole(dt, o.dt) || o.dt <= 0))
    return fail("--dt: expected seconds per frame above 0 (e.g. 0.0166667), got '" + dt + "'");
  if (secondsOpt->count()) {
    double s = 0;
    if (!parseWhole(seconds, s) || s < 0) return fail("--seconds: expected seconds >= 0, got '" + seconds + "'");
    o.seconds = s;
  }
  if (sampleOpt->count()) {
    double s = 0;
    if (!parseWhole(sampleEvery, s) || s <= 0)
      return fail("--sample-every: expected seconds above 0, got '" + sampleEvery + "'");
    if (!o.stats) return fail("--sample-every: goes with --stats");
    o.sampleEvery = s;
  }
  if (scriptOpt->count()) {
    if (script.empty()) return fail("--script: the file name is empty");
    o.script = script;
  }
  if (dataOpt->count()) {
    if (dataDir.empty()) return fail("--data-dir: the folder name is empty");
    o.dataDir = dataDir;
  }
  if (screenOpt->count() && !parseScreen(screen, o.screenWidth, o.screenHeight))
    return fail("--screen: expected WIDTHxHEIGHT in pixels (e.g. 800x480), got '" + screen + "'");
  if (adOpt->count()) {
    if (adServer.rfind("http://", 0) != 0 && adServer.rfind("https://", 0) != 0)
      return fail("--ad-server: expected an http:// or https:// address, got '" + adServer + "'");
    o.adServer = adServer;
  }
  if (shotOpt->count()) {
    if (screenshot.empty()) return fail("--screenshot: the file name is empty");
    if (o.headless) return fail("--screenshot: the headless runner draws nothing; leave out --headless");
    o.screenshot = screenshot;
  }
  if (atOpt->count()) {
    if (!shotOpt->count()) return fail("--at: goes with --screenshot FILE");
    if (!parseWhole(at, o.screenshotAt) || o.screenshotAt < 0)
      return fail("--at: expected seconds >= 0, got '" + at + "'");
  }
  return std::nullopt;
}

}  // namespace qv
