// The scenario script parser: good and bad lines, and whole-file behaviour.
#include "app/scenario_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/harness.h"

namespace {

using qv::ScriptOp;

// One valid line and the command it must give. Fields that the command does not use are compared
// as well, so they are listed with their defaults of 0, an empty name and false.
struct GoodLine {
  const char* line;
  double time;
  ScriptOp op;
  const char* name;
  float x, y, z;
  // Tells "tilt X" from "tilt X Y Z", as Y and Z could also be 0 when given.
  bool hasYZ;
};

class ScriptGoodLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptGoodLine, Parses) {
  const GoodLine& g = GetParam();
  auto p = qv::parseScenarioScript(g.line, "s.qvs");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty error list.
  ASSERT_TRUE(p.ok()) << p.errors.front();
  ASSERT_EQ(p.script.commands.size(), 1u);
  const auto& c = p.script.commands[0];
  EXPECT_DOUBLE_EQ(c.time, g.time);
  EXPECT_EQ(c.op, g.op);
  EXPECT_EQ(c.name, g.name);
  EXPECT_FLOAT_EQ(c.x, g.x);
  EXPECT_FLOAT_EQ(c.y, g.y);
  EXPECT_FLOAT_EQ(c.z, g.z);
  EXPECT_EQ(c.hasYZ, g.hasYZ);
  EXPECT_EQ(c.line, 1);
}

// Besides one line for each basic command, the rows fix the rules for blanks and numbers. Tabs
// separate words, blanks around a name are dropped but kept inside it, a trailing comment or
// carriage return is ignored, and times may be written as .5 or 1e1.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptGoodLine,
    ::testing::Values(GoodLine{"0 tap PlayAgain", 0, ScriptOp::Tap, "PlayAgain", 0, 0, 0, false},
                      GoodLine{"1.5 down  Brake Pedal  ", 1.5, ScriptOp::Down, "Brake Pedal", 0, 0, 0, false},
                      GoodLine{"\t2\tup\tBrake", 2, ScriptOp::Up, "Brake", 0, 0, 0, false},
                      GoodLine{"3 down-at 10 20.5", 3, ScriptOp::DownAt, "", 10, 20.5f, 0, false},
                      GoodLine{"3 up-at -1 +2", 3, ScriptOp::UpAt, "", -1, 2, 0, false},
                      GoodLine{"4 key Space", 4, ScriptOp::Key, "Space", 0, 0, 0, false},
                      GoodLine{"4 key esc", 4, ScriptOp::Key, "Escape", 0, 0, 0, false},  // the input's own spelling
                      GoodLine{"4 key-down RightControl", 4, ScriptOp::KeyDown, "RightControl", 0, 0, 0, false},
                      GoodLine{"4 key-up Up", 4, ScriptOp::KeyUp, "Up", 0, 0, 0, false},
                      GoodLine{"5 back", 5, ScriptOp::Back, "", 0, 0, 0, false},
                      GoodLine{"6 tilt 0.25", 6, ScriptOp::Tilt, "", 0.25f, 0, 0, false},
                      GoodLine{"6 tilt -0.5 0.1 -1", 6, ScriptOp::Tilt, "", -0.5f, 0.1f, -1, true},
                      GoodLine{"7 gui-click 400 240", 7, ScriptOp::GuiClick, "", 400, 240, 0, false},
                      GoodLine{"8 ui-click videoOkyBtn1", 8, ScriptOp::UiClick, "videoOkyBtn1", 0, 0, 0, false},
                      GoodLine{"9 network off", 9, ScriptOp::Network, "", 0, 0, 0, false},
                      GoodLine{"10 dump # the end screen", 10, ScriptOp::Dump, "", 0, 0, 0, false},
                      GoodLine{"1e1 quit", 10, ScriptOp::Quit, "", 0, 0, 0, false},
                      GoodLine{".5 dump\r", 0.5, ScriptOp::Dump, "", 0, 0, 0, false}));

// One faulty line and a distinctive piece of its error, so that the rest of the wording can change
// without breaking the row.
struct BadLine {
  const char* line;
  const char* message;  // part of the error after "s.qvs:1: "
};

class ScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLine, IsReportedWithFileAndLine) {
  const BadLine& b = GetParam();
  auto p = qv::parseScenarioScript(b.line, "s.qvs");
  // Exactly one error per line: the parser reports one fault and does not add others that follow
  // from it.
  ASSERT_EQ(p.errors.size(), 1u) << b.line;
  EXPECT_EQ(p.errors[0].rfind("s.qvs:1: ", 0), 0u) << p.errors[0];
  EXPECT_NE(p.errors[0].find(b.message), std::string::npos) << p.errors[0];
  // A faulty line must not leave a half-filled command behind.
  EXPECT_TRUE(p.script.commands.empty());
}

// Several rows mark the edge of a rule. Command names are case-sensitive, so "Dump" is unknown.
// "ui-click  # nothing" has no name once the comment is cut off. "timescale 0 0" is refused for
// its seconds, not its scale, because a scale of 0 is allowed. Infinite and not-a-number values
// are refused wherever a number is expected here.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptBadLine,
    ::testing::Values(
        BadLine{"tap PlayAgain", "bad time 'tap'"}, BadLine{"-1 dump", "bad time '-1'"},
        BadLine{"nan dump", "bad time 'nan'"}, BadLine{"1s dump", "bad time '1s'"},
        BadLine{"2", "a command must follow the time"}, BadLine{"2 jump", "unknown command 'jump' (known: tap, down,"},
        BadLine{"2 Dump", "unknown command 'Dump'"}, BadLine{"2 tap", "tap needs a name"},
        BadLine{"2 ui-click  # nothing", "ui-click needs a name"},
        BadLine{"2 down-at 10", "down-at takes X Y in pixels, got 1 argument"}, BadLine{"2 up-at 10 x", "bad Y 'x'"},
        BadLine{"2 gui-click 1 2 3", "got 3 arguments"}, BadLine{"2 key", "key takes one key name"},
        BadLine{"2 key-down Left Right", "got 2"}, BadLine{"2 back now", "back takes no arguments"},
        BadLine{"2 tilt", "tilt takes X or X Y Z"}, BadLine{"2 tilt 1 2", "got 2 arguments"},
        BadLine{"2 tilt 1 2 inf", "bad Z 'inf'"}, BadLine{"2 clock tomorrow", "bad date and time 'tomorrow'"},
        BadLine{"2 clock 2026-13-01T00:00:00Z", "bad date and time"}, BadLine{"2 clock", "clock takes one ISO 8601"},
        BadLine{"2 network maybe", "on or off"}, BadLine{"2 ads vantor rewarded", "ads takes NETWORK FORMAT RESULT"},
        BadLine{"2 dump now", "dump takes no arguments"}, BadLine{"2 quit 0", "quit takes no"},
        BadLine{"2 key Spcae", "unknown key 'Spcae'"}, BadLine{"2 key-up Ctrl", "unknown key 'Ctrl'"},
        // The tester's commands.
        BadLine{"2 set TotalCoins", "set takes KEY VALUE"}, BadLine{"2 set", "set takes KEY VALUE"},
        BadLine{"2 set TotalCoins 99999999999", "does not fit a 32-bit int (write string:"},
        BadLine{"2 set a=b 1", "may not hold white space, '#' or '='"}, BadLine{"2 set n int:1.5", "int: expected"},
        BadLine{"2 set n float:inf", "float: expected a finite number"}, BadLine{"2 unset", "unset takes one KEY"},
        BadLine{"2 unset a b", "got 2 arguments"}, BadLine{"2 watch", "watch takes one or more object names"},
        BadLine{"2 host fail", "host takes fail METHOD or ok METHOD"},
        BadLine{"2 host break isLogin", "host takes fail METHOD"},
        BadLine{"2 host fail isLoggedIn", "unknown method 'isLoggedIn' (one of: isLogin, onSignInButtonClicked"},
        BadLine{"2 http wait", "http takes hold or release"},
        BadLine{"2 ad-reply video 3", "ad-reply: unknown format 'video'"},
        BadLine{"2 ad-reply", "ad-reply takes FORMAT [BODY]"}, BadLine{"2 drag 1 2 3 4", "drag takes X1 Y1 X2 Y2 SECONDS"},
        BadLine{"2 drag 1 2 3 4 -1", "bad SECONDS '-1'"}, BadLine{"2 drag 1 y 3 4 1", "bad Y1 'y'"},
        BadLine{"2 timescale", "timescale takes SCALE [SECONDS]"}, BadLine{"2 timescale -1", "bad SCALE '-1'"},
        BadLine{"2 timescale 0 0", "bad SECONDS '0'"}, BadLine{"2 hold", "hold takes SECONDS"},
        BadLine{"2 hold 0", "expected seconds above 0"},
        BadLine{"2 ads vantor interstitial load=", "an empty outcome in 'load='"},
        BadLine{"2 ads vantor interstitial load=fail,,ok", "an empty outcome"},
        BadLine{"2 ads vantor interstitial after=2", "load= or show= is needed"},
        BadLine{"2 ads vantor interstitial load=ok after=x", "bad after=x"},
        BadLine{"2 ads vantor interstitial load=ok load=fail", "load= given twice"},
        BadLine{"2 ads vantor interstitial load=ok skip", "expected load=, show= or after=, got 'skip'"},
        BadLine{"2 ads vantor interstitial load=ok delay=2", "unknown 'delay'"}));

TEST(ScenarioScript, ClockAndAdsArgumentsAreKept) {
  auto p = qv::parseScenarioScript("0 clock 2026-12-23T23:59:00+01:00\n0 ads vantor rewarded complete\n", "s");
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.script.commands.size(), 2u);
  qv::DateTime want;
  // The expected moment comes from the same ISO 8601 parser that the runner's clock test uses, so
  // this checks that the command carries the value, not the date arithmetic.
  ASSERT_TRUE(qv::parseIso8601("2026-12-23T23:59:00+01:00", want));
  EXPECT_EQ(p.script.commands[0].when.unixMicros, want.unixMicros);
  EXPECT_EQ(p.script.commands[0].when.utcOffsetMinutes, 60);
  // The short form with a plain result word keeps all three words as arguments, unlike the load=
  // and show= form, which is split into fields of its own.
  EXPECT_EQ(p.script.commands[1].args, (std::vector<std::string>{"vantor", "rewarded", "complete"}));
  auto on = qv::parseScenarioScript("0 network on", "s");
  // The table of good lines compares no on/off flag, so it is checked here.
  EXPECT_TRUE(on.script.commands.at(0).on);
}

TEST(ScenarioScript, TesterCommandsKeepTheirArguments) {
  auto p = qv::parseScenarioScript(
      "0 set TotalCoins 500\n"
      "0 set f 2.5\n"
      "0 set CurDate3 string:638000000000000000\n"
      "0 set language_select german\n"
      "0 set empty string:\n"
      "0 unset TotalCoins\n"
      "0 watch Hunter roadBlockA\n"
      "0 host fail isLogin\n"
      "0 host ok isLogin\n"
      "0 ads vantor interstitial load=fail,ok show=ok after=2\n"
      "0 ad-reply interstitial 4,6,3~1\n"
      "0 ad-reply banner\n"
      "0 http hold\n"
      "0 http release\n"
      "0 drag 10 20 300 20 0.5\n"
      "0 timescale 0.5\n"
      "0 timescale 0 2\n"
      "0 hold 1.5\n",
      "s");
  ASSERT_TRUE(p.ok()) << p.errors.front();
  const auto& c = p.script.commands;
  // One command for each script line above; the indexes below follow that order, so a new line
  // belongs at the end.
  ASSERT_EQ(c.size(), 18u);
  EXPECT_EQ(c[0].op, ScriptOp::Set);
  EXPECT_EQ(c[0].name, "TotalCoins");
  // Without a prefix the type follows from the text: 500 becomes an int, 2.5 a float and german a
  // string.
  EXPECT_EQ(c[0].value, qv::SettingValue(500));
  EXPECT_EQ(c[1].value, qv::SettingValue(2.5f));
  // The string: prefix keeps digits as text. This number is too large for a 32-bit int and would
  // be refused without it.
  EXPECT_EQ(c[2].value, qv::SettingValue(std::string("638000000000000000")));
  EXPECT_EQ(c[3].value, qv::SettingValue(std::string("german")));
  // Nothing after the prefix is a valid empty string, not a missing value.
  EXPECT_EQ(c[4].value, qv::SettingValue(std::string()));
  EXPECT_EQ(c[5].op, ScriptOp::Unset);
  EXPECT_EQ(c[6].args, (std::vector<std::string>{"Hunter", "roadBlockA"}));
  EXPECT_EQ(c[7].op, ScriptOp::HostFail);
  EXPECT_EQ(c[8].op, ScriptOp::HostOk);
  EXPECT_EQ(c[8].name, "isLogin");
  EXPECT_EQ(c[9].op, ScriptOp::AdsQueue);
  // Only the network and the format stay in args; the outcomes go into load and show.
  EXPECT_EQ(c[9].args, (std::vector<std::string>{"vantor", "interstitial"}));
  // The outcomes keep their written order, here a failure first and then a success.
  EXPECT_EQ(c[9].load, (std::vector<std::string>{"fail", "ok"}));
  EXPECT_EQ(c[9].show, (std::vector<std::string>{"ok"}));
  EXPECT_TRUE(c[9].hasSeconds);
  // after=2 is stored in the general seconds field, with hasSeconds telling that it was given.
  EXPECT_DOUBLE_EQ(c[9].seconds, 2);
  EXPECT_EQ(c[10].name, "interstitial");
  EXPECT_EQ(c[10].args, (std::vector<std::string>{"4#6#3~1"}));  // ',' for the '#' a script cannot hold
  // A missing body gives one empty argument rather than an empty list, so code that reads args[0]
  // finds something.
  EXPECT_EQ(c[11].args, (std::vector<std::string>{""}));
  EXPECT_EQ(c[12].op, ScriptOp::HttpHold);
  EXPECT_EQ(c[13].op, ScriptOp::HttpRelease);
  EXPECT_EQ(c[14].op, ScriptOp::Drag);
  // The end point of a drag has fields of its own beside the start in x and y.
  EXPECT_FLOAT_EQ(c[14].x2, 300);
  EXPECT_DOUBLE_EQ(c[14].seconds, 0.5);
  // A timescale without a duration leaves the flag false, which tells it apart from the next line,
  // where 2 seconds are given.
  EXPECT_FALSE(c[15].hasSeconds);
  EXPECT_FLOAT_EQ(c[15].x, 0.5f);
  EXPECT_TRUE(c[16].hasSeconds);
  EXPECT_EQ(c[17].op, ScriptOp::Hold);
  // The number after hold is a duration, so it goes into seconds and x keeps its default, whereas
  // timescale puts its first number into x.
  EXPECT_FLOAT_EQ(c[17].x, 0);
  EXPECT_DOUBLE_EQ(c[17].seconds, 1.5);
  // Samples the names of several operations, so that one added to the enum without a name of its
  // own does not show up as "?".
  for (auto op : {ScriptOp::HostOk, ScriptOp::HttpRelease, ScriptOp::AdsQueue, ScriptOp::Hold})
    EXPECT_NE(qv::scriptOpName(op), "?");
}

TEST(ScenarioScript, KeepsFileOrderAndLineNumbersAcrossCommentsAndDecreasingTimes) {
  auto p = qv::parseScenarioScript(
      "# a QA script\n"
      "\n"
      "2 dump\n"
      "   # indented comment\n"
      "1 quit  # earlier than the line before: applied right after it\n"
      "3 dump",
      "s");
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.script.commands.size(), 3u);
  EXPECT_EQ(p.script.commands[0].line, 3);
  EXPECT_EQ(p.script.commands[1].line, 5);
  // The earlier time does not move the command forward: quit stays between the two dumps.
  EXPECT_EQ(p.script.commands[1].op, ScriptOp::Quit);
  // The last line has no newline and is still read.
  EXPECT_EQ(p.script.commands[2].line, 6);
}

TEST(ScenarioScript, ReportsEveryBadLineInOrder) {
  auto p = qv::parseScenarioScript("0 dump\n1 fly\n2 dump\n3 tap\n", "qa.qvs");
  ASSERT_EQ(p.errors.size(), 2u);
  EXPECT_EQ(p.errors[0].rfind("qa.qvs:2: ", 0), 0u);
  EXPECT_EQ(p.errors[1].rfind("qa.qvs:4: ", 0), 0u);
}

TEST(ScenarioScript, EmptyTextHasNoCommands) {
  auto p = qv::parseScenarioScript("", "s");
  EXPECT_TRUE(p.ok());
  EXPECT_TRUE(p.script.commands.empty());
}

TEST(ScenarioScript, LoadReportsAMissingFileAndReadsAPresentOne) {
  qvtest::TempDir dir;
  auto missing = qv::loadScenarioScript(dir.path() / "none.qvs");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_NE(missing.errors[0].find("none.qvs: cannot read the script: no such file"), std::string::npos);
  // A folder exists but holds no script text, so it has to be refused as well.
  auto folder = qv::loadScenarioScript(dir.path());
  EXPECT_FALSE(folder.ok());

  const auto path = dir.path() / "a.qvs";
  std::ofstream(path) << "0 dump\n1 quit\n";
  auto p = qv::loadScenarioScript(path);
  ASSERT_TRUE(p.ok());
  // The path is kept with the script, so that later messages can name the file.
  EXPECT_EQ(p.script.file, path.string());
  EXPECT_EQ(p.script.commands.size(), 2u);
}

TEST(ScenarioScript, LoadRefusesAFileOrALinePastTheLimits) {
  qvtest::TempDir dir;
  // At most 100 bytes in the file and 20 in a line, small enough to reach each edge with a short
  // text.
  const qv::ScriptLimits small{100, 20};
  struct Case {
    const char* name;
    std::string text;
    const char* message;  // empty: the file is read
  };
  // The first text is 7 bytes of command, 21 of comment with its newline and 72 newlines, which
  // makes exactly 100. The last one has only 35 bytes, so nothing but the line limit can refuse
  // it. The newline is not counted in a line's length, as the 20 '#' characters show.
  const Case cases[] = {
      {"at both limits", "0 dump\n" + std::string(20, '#') + "\n" + std::string(100 - 7 - 21, '\n'), ""},
      {"one byte too many", std::string(101, '\n'), "cannot read the script: it is larger than 100 bytes"},
      {"a line one byte too long", "0 dump\n0 dump\n" + std::string(21, '#'),
       "cannot read the script: line 3 is longer than 20 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.path() / "s.qvs";
    // Binary mode keeps each newline a single byte, which the exact sizes rely on.
    std::ofstream(path, std::ios::binary) << c.text;
    auto p = qv::loadScenarioScript(path, small);
    // An empty message marks the case that must be read.
    if (!*c.message) {
      EXPECT_TRUE(p.ok()) << p.errors.front();
      continue;
    }
    ASSERT_EQ(p.errors.size(), 1u);
    // Compared as a whole, so a refused file gives just this message and no parse errors.
    EXPECT_EQ(p.errors[0], path.string() + ": " + c.message);
    EXPECT_TRUE(p.script.commands.empty());
  }
  // A device without an end is refused within the line limit, with the real limits.
  auto zero = qv::loadScenarioScript("/dev/zero");
  // The device yields zero bytes and no newline, so its first line would never end. The limit has
  // to apply while reading; a check after reading the whole input would never be reached.
  ASSERT_EQ(zero.errors.size(), 1u);
  EXPECT_EQ(zero.errors[0], "/dev/zero: cannot read the script: line 1 is longer than 64 KiB");
}

TEST(ScenarioScript, KeepsTheFirstHundredErrorsAndCountsTheRest) {
  std::string text;
  // Each line holds a single word that is no valid time, so 250 lines give 250 errors.
  for (int i = 0; i < 250; ++i) text += "x\n";
  auto p = qv::parseScenarioScript(text, "s.qvs");
  ASSERT_EQ(p.errors.size(), qv::ScriptParse::kErrorsKept);
  EXPECT_EQ(p.errors.back().rfind("s.qvs:100: ", 0), 0u);
  // 250 errors less the 100 kept; errorCount() adds the two together again.
  EXPECT_EQ(p.errorsNotKept, 150u);
  EXPECT_EQ(p.errorCount(), 250u);
  EXPECT_FALSE(p.ok());
}

// The scripts shipped as examples for QA must stay valid as the format grows.
TEST(ScenarioScript, ShippedScriptsAreValid) {
  int scripts = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(QV_SOURCE_DIR) / "tests/scenarios")) {
    // Other files may lie in the folder without being parsed as scripts.
    if (entry.path().extension() != ".qvs") continue;
    ++scripts;
    SCOPED_TRACE(entry.path().filename().string());
    auto p = qv::loadScenarioScript(entry.path());
    EXPECT_TRUE(p.ok()) << (p.errors.empty() ? "" : p.errors.front());
    // A script of nothing but comments would parse without errors, so it must also hold a command.
    EXPECT_FALSE(p.script.commands.empty());
  }
  // Guards against passing without having checked anything, for example if the scripts were moved
  // and the loop found none.
  EXPECT_GE(scripts, 3);
}

}  // namespace
