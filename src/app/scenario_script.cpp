// The scenario script parser: the whole file is checked before anything runs.
#include "app/scenario_script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "app/scenario_script_tester.h"
#include "platform/input/input.h"

namespace qv {
namespace {

// Turns script text into timed commands and gathers one message per bad line, so a single pass
// reports them together. loadScenarioScript reads the file in pieces under size limits and hands
// the whole text to parseScenarioScript. That cuts each line into a time, a command word and the
// rest, and looks the word up in kOps first, then among the tester commands. For a kOps word, the
// entry's Args value picks the branch of parseArgs that checks the rest and fills the command.
enum class Args { Name, Point, Key, None, Tilt, Clock, Network, Ads };

struct OpInfo {
  ScriptOp op;
  std::string_view word;
  Args args;
};

// Searched both ways: by word when parsing and by op when naming. The array size must grow with
// the table; a size larger than the list would leave entries with an empty word.
constexpr std::array<OpInfo, 17> kOps{{
    {ScriptOp::Tap, "tap", Args::Name},
    {ScriptOp::Down, "down", Args::Name},
    {ScriptOp::Up, "up", Args::Name},
    {ScriptOp::DownAt, "down-at", Args::Point},
    {ScriptOp::UpAt, "up-at", Args::Point},
    {ScriptOp::Key, "key", Args::Key},
    {ScriptOp::KeyDown, "key-down", Args::Key},
    {ScriptOp::KeyUp, "key-up", Args::Key},
    {ScriptOp::Back, "back", Args::None},
    {ScriptOp::Tilt, "tilt", Args::Tilt},
    {ScriptOp::GuiClick, "gui-click", Args::Point},
    {ScriptOp::UiClick, "ui-click", Args::Name},
    {ScriptOp::Clock, "clock", Args::Clock},
    {ScriptOp::Network, "network", Args::Network},
    {ScriptOp::Ads, "ads", Args::Ads},
    {ScriptOp::Dump, "dump", Args::None},
    {ScriptOp::Quit, "quit", Args::None},
}};

// Null means only that the word is not in kOps; the parser then tries the tester commands.
const OpInfo* findOp(std::string_view word) {
  for (const auto& o : kOps)
    if (o.word == word) return &o;
  return nullptr;
}

// Counting '\r' as space lets files with CRLF line ends parse like the others. '\n' is absent
// because lines are already cut there.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The words are views into s, so they are valid only while its text lives. Runs of spaces give no
// empty words: " a  b " yields "a" and "b".
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpace(s[i])) ++i;
    std::size_t j = i;
    while (j < s.size() && !isSpace(s[j])) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

template <class T>
bool parseNumber(std::string_view s, T& out) {
  // std::from_chars does not accept a leading plus sign, so it is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  // Reaching the end refuses trailing text such as "1.5s"; the finite check refuses "inf" and
  // "nan", which from_chars does accept.
  return ec == std::errc() && p == end && std::isfinite(out);
}

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// Fills cmd from the words after the command; returns an error message or "".
std::string parseArgs(const OpInfo& info, std::string_view rest, ScriptCommand& cmd) {
  const auto words = split(rest);
  const std::string word(info.word);
  // Gives an empty string when the count fits, which is also parseArgs' success value, so a case
  // may return it directly.
  auto count = [&](std::size_t n, const char* what) -> std::string {
    if (words.size() == n) return {};
    return word + " takes " + what + ", got " + std::to_string(words.size()) + " argument" +
           (words.size() == 1 ? "" : "s");
  };
  switch (info.args) {
    case Args::Name:
      // The rest of the line, so that names with spaces need no quoting.
      if (rest.empty()) return word + " needs a name";
      cmd.name = std::string(rest);
      return {};
    case Args::Key:
      if (auto e = count(1, "one key name (e.g. Escape)"); !e.empty()) return e;
      // A misspelt key would read as never pressed, and the run would go on
      // without it: refuse it with the script's other mistakes.
      if (Input::canonicalKey(words[0]).empty())
        return "unknown key " + inQuotes(words[0]) + " (e.g. Up, Down, Left, Right, Space, Escape, RightControl, P)";
      // Stores the canonical spelling rather than the one typed.
      cmd.name = std::string(Input::canonicalKey(words[0]));
      return {};
    case Args::None:
      return count(0, "no arguments");
    case Args::Point: {
      if (auto e = count(2, "X Y in pixels"); !e.empty()) return e;
      if (!parseNumber(words[0], cmd.x)) return "bad X " + inQuotes(words[0]) + ": expected a number";
      if (!parseNumber(words[1], cmd.y)) return "bad Y " + inQuotes(words[1]) + ": expected a number";
      return {};
    }
    case Args::Tilt: {
      if (words.size() != 1 && words.size() != 3)
        return "tilt takes X or X Y Z in g, got " + std::to_string(words.size()) + " arguments";
      float* dst[3] = {&cmd.x, &cmd.y, &cmd.z};
      const char* axis[3] = {"X", "Y", "Z"};
      for (std::size_t i = 0; i < words.size(); ++i)
        if (!parseNumber(words[i], *dst[i]))
          return std::string("bad ") + axis[i] + " " + inQuotes(words[i]) + ": expected a number";
      // Tells a tilt of X alone from one that also sets Y and Z.
      cmd.hasYZ = words.size() == 3;
      return {};
    }
    case Args::Clock: {
      if (auto e = count(1, "one ISO 8601 date and time (e.g. 2026-12-23T23:59:00+01:00)"); !e.empty()) return e;
      // The word is a view into the line with no terminator after it, so it is copied to get a C
      // string.
      const std::string text(words[0]);
      if (!parseIso8601(text.c_str(), cmd.when))
        return "bad date and time " + inQuotes(text) + ": expected e.g. 2026-12-23T23:59:00+01:00";
      return {};
    }
    case Args::Network:
      if (auto e = count(1, "on or off"); !e.empty()) return e;
      if (words[0] != "on" && words[0] != "off") return "network takes on or off, got " + inQuotes(words[0]);
      cmd.on = words[0] == "on";
      return {};
    case Args::Ads:
      // The queue form is recognised before the count below insists on exactly three words.
      if (isAdsQueue(words)) return parseAdsQueue(words, cmd);
      if (auto e = count(3, "NETWORK FORMAT RESULT (e.g. vantor rewarded complete)"); !e.empty()) return e;
      for (auto w : words) cmd.args.emplace_back(w);
      return {};
  }
  return "internal: unhandled arguments";
}

std::string knownCommands() {
  std::string s;
  for (const auto& o : kOps) {
    if (!s.empty()) s += ", ";
    s += o.word;
  }
  // Tester entries without a parse function are left out of the list.
  for (const auto& t : testerCommands())
    if (t.parse) s += ", " + std::string(t.word);
  return s;
}

}  // namespace

// Looks in kOps, then at the two ops named by hand, then in the tester table; "?" stands for an op
// found in none of them.
std::string_view scriptOpName(ScriptOp op) {
  for (const auto& o : kOps)
    if (o.op == op) return o.word;
  switch (op) {
    case ScriptOp::HostOk:
      return "host";
    case ScriptOp::HttpRelease:
      return "http";
    default:
      break;
  }
  for (const auto& t : testerCommands())
    if (t.op == op) return t.word;
  return "?";
}

std::vector<std::string_view> scriptWords(std::string_view s) { return split(s); }
bool scriptNumber(std::string_view s, float& out) { return parseNumber(s, out); }
bool scriptNumber(std::string_view s, double& out) { return parseNumber(s, out); }

ScriptParse parseScenarioScript(std::string_view text, std::string file) {
  ScriptParse out;
  out.script.file = file;
  int lineNo = 0;
  std::size_t pos = 0;
  // A final newline leaves pos equal to the size, which gives one more, empty line that is
  // skipped. The next step puts pos past the end and stops the loop.
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    // Cut before the line is split, so no argument, not even a name, can contain '#'.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;

    // Past kErrorsKept messages are only counted, which bounds the memory a very bad script can
    // take.
    auto fail = [&](const std::string& message) {
      if (out.errors.size() < ScriptParse::kErrorsKept)
        out.errors.push_back(file + ":" + std::to_string(lineNo) + ": " + message);
      else
        ++out.errorsNotKept;
    };
    // For "1.5 tap Play Game" the time word is "1.5", the command word "tap" and the rest "Play
    // Game".
    std::size_t i = 0;
    while (i < line.size() && !isSpace(line[i])) ++i;
    const std::string_view timeWord = line.substr(0, i);
    std::string_view rest = trim(line.substr(i));
    std::size_t j = 0;
    while (j < rest.size() && !isSpace(rest[j])) ++j;
    const std::string_view word = rest.substr(0, j);
    rest = trim(rest.substr(j));

    ScriptCommand cmd;
    cmd.line = lineNo;
    if (!parseNumber(timeWord, cmd.time) || cmd.time < 0) {
      fail("bad time " + inQuotes(timeWord) + ": expected seconds since the start (e.g. 1.5), then a command");
      continue;
    }
    if (word.empty()) {
      fail("a command must follow the time");
      continue;
    }
    const OpInfo* info = findOp(word);
    if (!info) {
      if (const TesterCommand* tester = findTesterCommand(word)) {
        cmd.op = tester->op;
        if (auto e = tester->parse(rest, cmd); !e.empty()) {
          fail(e);
          continue;
        }
        out.script.commands.push_back(std::move(cmd));
        continue;
      }
      fail("unknown command " + inQuotes(word) + " (known: " + knownCommands() + ")");
      continue;
    }
    cmd.op = info->op;
    if (auto e = parseArgs(*info, rest, cmd); !e.empty()) {
      fail(e);
      continue;
    }
    // Commands keep the order of the file; their times are not compared here.
    out.script.commands.push_back(std::move(cmd));
  }
  return out;
}

namespace {

// Uses a larger unit only when it divides evenly: 2048 gives "2 KiB", but 1536 gives "1536 bytes".
std::string sizeText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

ScriptParse loadScenarioScript(const std::filesystem::path& path, const ScriptLimits& limits) {
  // A file that cannot be read comes back as a parse with one error and no commands, so callers
  // handle it like a bad script. Whatever was read so far is dropped.
  auto refuse = [&](const std::string& why) {
    ScriptParse out;
    out.script.file = path.string();
    out.errors.push_back(path.string() + ": cannot read the script: " + why);
    return out;
  };
  std::error_code ec;
  // On some platforms a directory opens as a stream and fails only when read, so it is refused
  // first. Passing ec keeps the check from throwing.
  if (std::filesystem::is_directory(path, ec)) return refuse("not a readable file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse(std::filesystem::exists(path, ec) ? "not a readable file" : "no such file");

  // In pieces, checking as it goes: the file may be a device or a pipe without an end.
  std::string text;
  std::array<char, 1 << 16> piece;
  std::size_t lineBytes = 0;  // of the line being read, so far
  int lineNo = 1;
  for (;;) {
    in.read(piece.data(), piece.size());
    // The last read is usually short and sets the stream's fail state, yet its bytes still count;
    // the loop ends on the next read, which gives none.
    const auto n = static_cast<std::size_t>(in.gcount());
    if (n == 0) break;
    // Compared with the room left: text never exceeds maxBytes, so the subtraction cannot wrap.
    // With a limit of 100000, a first piece of 65536 leaves room for 34464.
    if (n > limits.maxBytes - text.size()) return refuse("it is larger than " + sizeText(limits.maxBytes));
    const std::string_view got(piece.data(), n);
    for (std::size_t at = 0; at < n;) {
      const std::size_t nl = got.find('\n', at);
      const std::size_t upTo = nl == std::string_view::npos ? n : nl;
      // Carried over from piece to piece, so a line with 10 bytes at the end of one piece and 5 at
      // the start of the next counts as 15.
      lineBytes += upTo - at;
      if (lineBytes > limits.maxLineBytes)
        return refuse("line " + std::to_string(lineNo) + " is longer than " + sizeText(limits.maxLineBytes));
      if (nl == std::string_view::npos) break;
      lineBytes = 0;
      ++lineNo;
      at = nl + 1;
    }
    text.append(got);
  }
  // Reaching the end sets eofbit and failbit but not badbit, so this catches only a real read
  // error, which also ends the loop with no bytes.
  if (in.bad()) return refuse("a read failed");
  return parseScenarioScript(text, path.string());
}

}  // namespace qv
