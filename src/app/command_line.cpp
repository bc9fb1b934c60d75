// The command line, read with CLI11. Any mistake is one clear line and exit status 2.
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ads/sdk/ad_settings.h"
#include "platform/core/log.h"

namespace qv {
namespace {

// Splits at the first x and reads both sides: in "800x480" x is 3, so the first three characters
// give 800 and the rest 480. Each side must be 1 to 16384. A failure on the right side can leave w
// already changed, so the caller must give up on false.
bool parseScreen(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p1, ec1] = std::from_chars(b, b + x, w);
  auto [p2, ec2] = std::from_chars(b + x + 1, e, h);
  // The end pointers must reach the x and the end of the text, which refuses "80ax480" and
  // "800x480x2"; from_chars alone would stop at the odd character and still report success.
  return ec1 == std::errc() && ec2 == std::errc() && p1 == b + x && p2 == e && w > 0 && h > 0 && w <= 16384 &&
         h <= 16384;
}

// Numbers are read here rather than by CLI11, which wraps "-3" into an unsigned
// seed and prints the whole double range for a bad --dt.
template <class T>
bool parseWhole(const std::string& s, T& out) {
  // The whole text must be the number: "12abc" is refused, though out may already hold 12 by then,
  // so out counts only when the result is true.
  const char* b = s.data();
  const char* e = b + s.size();
  // from_chars takes no leading plus sign, so it is stepped over here.
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars also reads "inf" and "nan" as floating-point values. A nan would pass the
    // callers' range checks, since every comparison with it is false.
    if (ec == std::errc() && !std::isfinite(out)) return false;
  }
  return b != e && ec == std::errc() && p == e;
}

// "3,4,6" or "vantor,adcolony,facebook": the numbers the ad engine names
// networks by, or their names.
std::string parseNetworkList(const std::string& text, std::vector<int>& out) {
  // Names match in lower case only.
  static constexpr std::pair<std::string_view, int> kNames[] = {
      {"vantor", 3}, {"adcolony", 4}, {"facebook", 6}, {"applovin", 7}};
  out.clear();
  std::size_t pos = 0;
  // The comparison is <= so that the empty word after a trailing comma is still looked at and
  // refused: in "3," pos becomes 2, which equals the size. An empty list is refused the same way.
  // After the last word pos is size + 1 and the loop ends.
  while (pos <= text.size()) {
    std::size_t comma = text.find(',', pos);
    if (comma == std::string::npos) comma = text.size();
    const std::string word = text.substr(pos, comma - pos);
    pos = comma + 1;
    int n = -1;
    for (const auto& [name, number] : kNames)
      if (word == name) n = number;
    // n is still -1 when no name matched; only then is the word read as a number, from 0 to 999.
    // Order and duplicates are kept, so "3,vantor" gives 3 twice.
    if (n < 0 && (!parseWhole(word, n) || n < 0 || n > 999))
      return "expected network numbers or names separated by commas (e.g. 3,4,6 or vantor,adcolony,facebook), got '" +
             word + "' in '" + text + "'";
    out.push_back(n);
  }
  // An empty text means success; anything else is the reason for the refusal.
  return {};
}

// The runner's test switches: refused by the window game, which plays as a
// player's build does.
template <class Fail>
std::optional<int> readTestOptions(AppOptions& o, bool setGiven, const std::vector<std::string>& sets, bool allowGiven,
                                   const std::string& allowNetworks, Fail fail) {
  if (setGiven) {
    if (!o.headless) return fail("--set: the headless runner's option; add --headless");
    for (const std::string& s : sets) {
      // Only the first = separates, so a value may hold more of them: "a=b=c" is key "a" with
      // value "b=c".
      const auto eq = s.find('=');
      if (eq == std::string::npos) return fail("--set: expected KEY=VALUE, got '" + s + "'");
      SettingAssignment a{s.substr(0, eq), 0};
      if (auto why = checkSettingKey(a.key); !why.empty()) return fail("--set: " + why);
      if (auto why = parseSettingValue(std::string_view(s).substr(eq + 1), a.value); !why.empty())
        return fail("--set " + a.key + ": " + why);
      o.settings.push_back(std::move(a));
    }
  }
  if (allowGiven) {
    if (!o.headless)
      return fail("--allow-networks: a test switch of the headless runner; the window game keeps the build's networks");
    // Read into a local list first, because a refused list may already have been filled in part.
    std::vector<int> networks;
    if (auto why = parseNetworkList(allowNetworks, networks); !why.empty()) return fail("--allow-networks: " + why);
    o.allowNetworks = std::move(networks);
  }
  return std::nullopt;
}

}  // namespace

// Returns nothing when the program should go on with o, else the exit status to end with. Parsing
// comes first and the checks after it, so options that need each other may be typed in any order.
// When a status is returned, o may be filled in part and should not be used.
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

  // CLI11 writes the raw texts here during parse(). They are turned into values below, where each
  // refusal can quote what was typed.
  std::string scene, driver, script, dataDir, screen, adServer, seed, dt, seconds, screenshot, at, sampleEvery,
      allowNetworks;
  std::vector<std::string> sets;
  app.add_flag("--headless", o.headless, "Run without a window: fixed frame time, scripted input, JSON dumps");
  auto* sceneOpt =
      app.add_option("--scene", scene, "Start in this scene (default: the start-up scene)")->type_name("NAME");
  auto* seedOpt = app.add_option("--seed", seed, "Random seed, a whole number >= 0 (headless default 0; the window draws one)")->type_name("N");
  auto* dtOpt = app.add_option("--dt", dt, "Real seconds per frame, 0.0001 to 1 (default 1/60)")->type_name("S");
  auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after this many real seconds")->type_name("S");
  auto* scriptOpt =
      app.add_option("--script", script, "Scenario script to run (see README: Scenario runner)")->type_name("FILE");
  // The value is optional: a bare --autopilot leaves driver empty, which the check below accepts
  // as the plain autopilot.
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

  // An option bound to a vector would otherwise go on taking the words that follow it; this way
  // each --set takes one KEY=VALUE and is repeated for more.
  auto* setOpt = app.add_option("--set", sets,
                                "Headless: store this setting before the first frame (repeatable; VALUE as in the "
                                "script's set command)")
                     ->type_name("KEY=VALUE")
                     ->allow_extra_args(false);
  auto* allowOpt = app.add_option("--allow-networks", allowNetworks,
                                  "Headless: the ad networks every format allows (e.g. 3,4,6), in place of the build's")
                       ->type_name("LIST");

  // The message quotes what was typed, which may hold control characters.
  auto fail = [&](const std::string& message) {
    err << "quorvane: " << escapeControls(message) << "\nRun 'quorvane --help' for the options.\n";
    // Handing back the status lets each check report and leave in one return statement.
    return kExitUsage;
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --help-all, --version
    // Success derives from ParseError, so it has to be caught first; otherwise --help would be
    // reported as a mistake. Its text goes to out and the status is 0.
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    return fail(e.what());
  }

  // count() tells an option given with an empty value from one left out: --scene "" is an error,
  // while no --scene leaves o.scene unset. The other options are tested the same way.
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
  // Seed 0 is a valid choice and differs from no seed, so o.seed is set only when the option was
  // given.
  if (std::uint64_t n = 0; seedOpt->count()) {
    if (!parseWhole(seed, n)) return fail("--seed: expected a whole number from 0 to 18446744073709551615, got '" + seed + "'");
    o.seed = n;
  }
  // Below the lower bound a run of a few seconds would take longer than anyone waits; above
  // the upper one the game's time steps are capped anyway.
  if (dtOpt->count() && (!parseWhole(dt, o.dt) || o.dt < kMinFrameSeconds || o.dt > kMaxFrameSeconds))
    return fail("--dt: expected seconds per frame from 0.0001 to 1 (e.g. 0.0166667), got '" + dt + "'");
  if (secondsOpt->count()) {
    double s = 0;
    if (!parseWhole(seconds, s) || s < 0) return fail("--seconds: expected seconds >= 0, got '" + seconds + "'");
    o.seconds = s;
  }
  if (sampleOpt->count()) {
    double s = 0;
    // Unlike --seconds, zero is refused here, as it would be an interval of no length.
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
    // Only checks the address; putting it to use is left to chooseAdServer.
    if (std::string why = adServerAddressError(adServer); !why.empty()) return fail("--ad-server: " + why);
    o.adServer = adServer;
  }
  if (shotOpt->count()) {
    if (screenshot.empty()) return fail("--screenshot: the file name is empty");
    if (o.headless) return fail("--screenshot: the headless runner draws nothing; leave out --headless");
    o.screenshot = screenshot;
  }
  if (atOpt->count()) {
    // Without a screenshot the time would have no effect, so it is refused rather than ignored.
    if (!shotOpt->count()) return fail("--at: goes with --screenshot FILE");
    if (!parseWhole(at, o.screenshotAt) || o.screenshotAt < 0)
      return fail("--at: expected seconds >= 0, got '" + at + "'");
  }
  if (auto status = readTestOptions(o, setOpt->count() > 0, sets, allowOpt->count() > 0, allowNetworks, fail))
    return status;
  return std::nullopt;
}

}  // namespace qv
