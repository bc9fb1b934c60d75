// The README's table of names for scripts, walked row by row: every name is
// reached where the table says, with the command it gives, in a real run.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/runner_fixture.h"

namespace {

// Turns a Markdown table into a set of script runs. readmeRows splits the README's table into
// names, a place and a command, and places() maps the place's text to the settings, scene and
// lead-in lines that get there. The test joins the two for each name, adds the name's own line,
// runs the script and checks the exit code and, for texts and watch, the last dump. The place text
// is the lookup key, so its wording in the README and in places() must match exactly.
struct Row {
  std::vector<std::string> names;
  std::string where;
  std::string command;
};

// Keeps only what stands between backticks: "`a`, `b` (both)" gives {a, b}, and a cell without
// backticks gives an empty list.
std::vector<std::string> backticked(const std::string& cell) {
  std::vector<std::string> out;
  static const std::regex word("`([^`]+)`");
  for (auto it = std::sregex_iterator(cell.begin(), cell.end(), word); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<Row> readmeRows() {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/README.md");
  std::vector<Row> rows;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    // rfind with position 0 is a prefix test, so only a line that begins with the phrase switches
    // the table on.
    if (line.rfind("Names for scripts", 0) == 0) inTable = true;
    if (!inTable) continue;
    // A blank line ends the table only after a row has been read, so blank lines between the
    // heading and the table do no harm.
    if (!rows.empty() && line.empty()) break;
    // A column heading or a dashed separator does not start with a bar and a backtick, so it is
    // skipped here.
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar makes cells[0] the names: "| `a` | run | `tap` |" splits into
    // "`a`", "run" and "`tap`".
    std::stringstream ss(line.substr(1));
    for (std::string cell; std::getline(ss, cell, '|');) cells.push_back(trimmed(cell));
    if (cells.size() < 3) continue;
    const auto command = backticked(cells[2]);
    // Just the first backticked word counts as the command. A cell with none gives "", which the
    // test reports as an unknown command.
    rows.push_back({backticked(cells[0]), cells[1], command.empty() ? "" : command[0]});
  }
  return rows;
}

// How to get to each place the table names: stored settings, the scene to
// start in, and the script lines before the name's own (whose time is `at`).
struct Place {
  std::vector<qv::SettingAssignment> settings;
  std::optional<std::string> scene;
  std::string before;
  double at = 1;
};

const std::vector<qv::SettingAssignment> kConsent{{"PrivacyPolicyAccepted", 1}};
const std::string kMenu = "0.8 ui-click BonusOk\n";
// Built from kMenu, so it must stay below it: globals of one file are initialised in the order
// they are written.
const std::string kShop = kMenu + "1 tap Play\n";

// The time in each entry lies after its last lead-in line, which leaves the place time to appear
// before the name is used.
std::map<std::string, Place> places() {
  auto with = [](std::vector<qv::SettingAssignment> more) {
    auto s = kConsent;
    s.insert(s.end(), more.begin(), more.end());
    return s;
  };
  return {
      {"consent prompt (first start)", {{}, {}, "", 1}},
      {"daily bonus (first menu visit of a day)", {kConsent, {}, "", 1}},
      {"main menu", {kConsent, {}, kMenu, 1.5}},
      {"reward prompt (after a rewarded video)", {kConsent, {}, kMenu + "1 ui-click AdCoButton\n", 3}},
      {"vehicle shop", {kConsent, {}, kShop, 3}},
      {"vehicle shop, a locked vehicle", {kConsent, {}, kShop + "3 tap next\n", 4}},
      {"purchase prompt", {with({{"TotalCoins", 999999}}), {}, kShop + "3 tap next\n4 tap buycar\n", 5}},
      {"free coins panel", {kConsent, {}, kShop + "3 tap next\n4 tap buycar\n", 5}},
      {"level choice", {kConsent, {}, kShop + "3 tap play\n", 4}},
      {"run", {{}, "highWayGameplay", "", 1}},
      {"paused run", {{}, "highWayGameplay", "1 tap pauseIngame\n", 2}},
      {"end of run", {{}, "highWayGameplay", "", 10}},
  };
}

class ScriptNames : public qvtest::RunnerFixture {};

TEST_F(ScriptNames, EveryListedNameWorksWithItsCommandWhereTheListSays) {
  const auto rows = readmeRows();
  // Without this check a renamed heading would give no rows, and the loop below would have nothing
  // to test.
  ASSERT_GE(rows.size(), 10u) << "the README's table of names was not found";
  const auto at = places();
  // In the shop's order: a vehicle's index is the number of `next` taps that reach it.
  const std::vector<std::string> vehicles{"Hunter", "Eagle", "Racer", "Racer-X", "F1-Car", "Truck"};
  int checked = 0;
  for (const Row& row : rows) {
    for (const std::string& name : row.names) {
      SCOPED_TRACE(name + " in '" + row.where + "' with " + row.command);
      Place p;
      if (row.where == "run with that vehicle") {
        // Every vehicle bought; the shop selects the one `next` reaches.
        const auto index = std::find(vehicles.begin(), vehicles.end(), name) - vehicles.begin();
        ASSERT_LT(index, static_cast<long>(vehicles.size())) << "not a vehicle of the game";
        p.settings = kConsent;
        for (int i = 1; i <= 5; ++i) p.settings.push_back({"iscar" + std::to_string(i) + "Purchased", 1});
        p.before = kShop;
        double t = 3;
        // Racer has index 2: `next` at 3 and 3.5, `play` at 4, `highway` at 5, and the name's own
        // line at 8.
        for (long i = 0; i < index; ++i, t += 0.5) p.before += std::to_string(t) + " tap next\n";
        p.before += std::to_string(t) + " tap play\n" + std::to_string(t + 1) + " tap highway\n";
        p.at = t + 4;
      } else {
        auto it = at.find(row.where);
        ASSERT_NE(it, at.end()) << "the test does not know how to get to this place";
        p = it->second;
      }
      options.settings = p.settings;
      options.scene = p.scene;
      // The count grows after each name that passes, and a failed assertion ends the test, so no
      // two runs share a folder or its stored settings.
      options.dataDir = dir.path() / ("data-" + std::to_string(checked));
      std::ostringstream s;
      s << p.before;
      if (row.command == "tap") {
        s << p.at << " tap " << name << "\n";
      } else if (row.command == "texts" || row.command == "watch") {
        // The watch line follows the lead-in, and the player keeps file order, so time 0 here
        // means as soon as the line before it has been applied.
        s << "0 watch " << name << "\n" << p.at << " dump\n";
      } else {
        FAIL() << "the test does not know the command '" << row.command << "'";
      }
      ASSERT_EQ(run(s.str()), qv::kExitOk) << err.str();
      const auto d = dumps();
      // A tap script writes no dump of its own, so the exit code checked above is its whole
      // result.
      if (row.command == "tap") {
        ++checked;
        continue;
      }
      ASSERT_FALSE(d.empty());
      if (row.command == "texts") {
        EXPECT_TRUE(d.back()["texts"].contains(name)) << d.back()["texts"];
      }
      if (row.command == "watch") {
        ASSERT_FALSE(d.back()["watch"][name].is_null());
        EXPECT_EQ(d.back()["watch"][name]["active"], true);
      }
      ++checked;
    }
  }
  EXPECT_GE(checked, 40);
}

}  // namespace
