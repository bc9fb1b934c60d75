// Parsing of the tester's script commands; like the rest of a script, every
// line is checked before anything runs.
#include "app/scenario_script_tester.h"

#include <array>

#include "platform/services/desktop_host_activity.h"

namespace qv {
namespace {

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// The singular is used for exactly one, so zero reads "got 0 arguments". `hold 1 2` gives "hold
// takes SECONDS, got 2 arguments".
std::string argCount(std::string_view word, std::size_t got, const char* what) {
  return std::string(word) + " takes " + what + ", got " + std::to_string(got) + " argument" + (got == 1 ? "" : "s");
}

// The first word and what follows it, trimmed.
std::pair<std::string_view, std::string_view> firstWord(std::string_view rest) {
  // Expects no blank at the front of `rest`: a leading one would end the word at once and give an
  // empty key, which parseSet refuses. Both results are views into the caller's text and must not
  // outlive it.
  std::size_t i = 0;
  while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t') ++i;
  std::string_view tail = rest.substr(i);
  while (!tail.empty() && (tail.front() == ' ' || tail.front() == '\t')) tail.remove_prefix(1);
  return {rest.substr(0, i), tail};
}

std::string parseSet(std::string_view rest, ScriptCommand& cmd) {
  // Only the key is split off, so the value keeps its inner spaces: `set Title Big Red Truck`
  // stores "Big Red Truck" under Title. Splitting with scriptWords as the other parsers do would
  // lose that.
  const auto [key, value] = firstWord(rest);
  if (key.empty() || value.empty())
    return "set takes KEY VALUE (e.g. set TotalCoins 500; string:TEXT keeps digits as text, string: is empty)";
  if (auto why = checkSettingKey(key); !why.empty()) return "set: " + why;
  cmd.name = std::string(key);
  if (auto why = parseSettingValue(value, cmd.value); !why.empty()) return "set " + cmd.name + ": " + why;
  return {};
}

// Takes exactly one key and holds it to the same rules as parseSet, so a key that `set` refuses is
// refused here too.
std::string parseUnset(std::string_view rest, ScriptCommand& cmd) {
  const auto words = scriptWords(rest);
  if (words.size() != 1) return argCount("unset", words.size(), "one KEY");
  if (auto why = checkSettingKey(words[0]); !why.empty()) return "unset: " + why;
  cmd.name = std::string(words[0]);
  return {};
}

std::string parseWatch(std::string_view rest, ScriptCommand& cmd) {
  const auto words = scriptWords(rest);
  if (words.empty()) return "watch takes one or more object names (e.g. watch Hunter MainCamera)";
  // The names are copied because the words are views into the script text. Whether such objects
  // exist is not checked here.
  for (auto w : words) cmd.args.emplace_back(w);
  return {};
}

std::string parseHost(std::string_view rest, ScriptCommand& cmd) {
  const auto words = scriptWords(rest);
  if (words.size() != 2 || (words[0] != "fail" && words[0] != "ok"))
    return "host takes fail METHOD or ok METHOD (e.g. host fail isLogin)";
  // Checked while parsing, so a misspelt method is an error of the script rather than a fault that
  // never takes effect.
  if (!DesktopHostActivity::isMethod(words[1]))
    return "host: unknown method " + inQuotes(words[1]) + " (one of: " + DesktopHostActivity::methodNames() + ")";
  // The table has one entry for both forms, listed as HostFail; the first word decides the op
  // here.
  cmd.op = words[0] == "fail" ? ScriptOp::HostFail : ScriptOp::HostOk;
  cmd.name = std::string(words[1]);
  return {};
}

std::string parseHttp(std::string_view rest, ScriptCommand& cmd) {
  const auto words = scriptWords(rest);
  if (words.size() != 1 || (words[0] != "hold" && words[0] != "release")) return "http takes hold or release";
  // As with host, the table's op covers only the first form, so `release` must replace it.
  cmd.op = words[0] == "hold" ? ScriptOp::HttpHold : ScriptOp::HttpRelease;
  return {};
}

std::string parseAdReply(std::string_view rest, ScriptCommand& cmd) {
  const auto words = scriptWords(rest);
  if (words.empty() || words.size() > 2)
    return "ad-reply takes FORMAT [BODY] (e.g. ad-reply interstitial 4,3~1; ',' stands for the server's '#')";
  if (words[0] != "banner" && words[0] != "interstitial" && words[0] != "rewarded")
    return "ad-reply: unknown format " + inQuotes(words[0]) + " (one of: banner, interstitial, rewarded)";
  cmd.name = std::string(words[0]);
  // '#' starts a comment in a script, so the list separator is written ','.
  std::string body(words.size() == 2 ? words[1] : std::string_view{});
  // The body `4,3~1` becomes `4#3~1`; every comma is turned, so a body cannot carry a literal one.
  for (char& c : body)
    if (c == ',') c = '#';
  // Pushed even without a BODY, as an empty string, so args[0] exists after every successful
  // parse.
  cmd.args.push_back(std::move(body));
  return {};
}

std::string parseDrag(std::string_view rest, ScriptCommand& cmd) {
  const auto words = scriptWords(rest);
  if (words.size() != 5) return argCount("drag", words.size(), "X1 Y1 X2 Y2 SECONDS");
  // The targets and their names run in the same order as the words, so index i picks the field and
  // the label for its message.
  float* dst[4] = {&cmd.x, &cmd.y, &cmd.x2, &cmd.y2};
  const char* what[4] = {"X1", "Y1", "X2", "Y2"};
  for (int i = 0; i < 4; ++i)
    if (!scriptNumber(words[i], *dst[i]))
      return std::string("bad ") + what[i] + " " + inQuotes(words[i]) + ": expected a number";
  // Zero is accepted here, unlike in timescale and hold, which need a duration above 0.
  if (!scriptNumber(words[4], cmd.seconds) || cmd.seconds < 0)
    return "bad SECONDS " + inQuotes(words[4]) + ": expected seconds >= 0";
  cmd.hasSeconds = true;
  return {};
}

std::string parseTimeScale(std::string_view rest, ScriptCommand& cmd) {
  const auto words = scriptWords(rest);
  if (words.empty() || words.size() > 2) return argCount("timescale", words.size(), "SCALE [SECONDS]");
  // The scale travels in `x`, and 0 is allowed. Without SECONDS, `hasSeconds` stays false, which
  // marks a scale that lasts.
  if (!scriptNumber(words[0], cmd.x) || cmd.x < 0)
    return "bad SCALE " + inQuotes(words[0]) + ": expected a number >= 0";
  if (words.size() == 2) {
    if (!scriptNumber(words[1], cmd.seconds) || cmd.seconds <= 0)
      return "bad SECONDS " + inQuotes(words[1]) + ": expected seconds above 0";
    cmd.hasSeconds = true;
  }
  return {};
}

std::string parseHold(std::string_view rest, ScriptCommand& cmd) {
  const auto words = scriptWords(rest);
  if (words.size() != 1) return argCount("hold", words.size(), "SECONDS");
  if (!scriptNumber(words[0], cmd.seconds) || cmd.seconds <= 0)
    return "bad SECONDS " + inQuotes(words[0]) + ": expected seconds above 0";
  cmd.hasSeconds = true;
  // A hold fills the same fields as a timed scale of zero: `hold 2` leaves x = 0 and seconds = 2,
  // like `timescale 0 2`.
  cmd.x = 0;
  return {};
}

// A new word needs an entry here and the array size raised to match. For host and http the op is
// only the first of two, and their parse functions set the final one.
constexpr std::array<TesterCommand, 10> kTesterCommands{{
    {ScriptOp::Set, "set", parseSet},
    {ScriptOp::Unset, "unset", parseUnset},
    {ScriptOp::Watch, "watch", parseWatch},
    {ScriptOp::HostFail, "host", parseHost},
    {ScriptOp::AdReply, "ad-reply", parseAdReply},
    {ScriptOp::HttpHold, "http", parseHttp},
    {ScriptOp::Drag, "drag", parseDrag},
    {ScriptOp::TimeScale, "timescale", parseTimeScale},
    {ScriptOp::Hold, "hold", parseHold},
    // Reached through `ads` with outcome words; listed for its name only.
    {ScriptOp::AdsQueue, "ads", nullptr},
}};

}  // namespace

std::span<const TesterCommand> testerCommands() { return kTesterCommands; }

const TesterCommand* findTesterCommand(std::string_view word) {
  // Entries without a parse function are skipped, so `ads` is not found here and a caller may call
  // `parse` on any non-null result. The pointer is into the static table and stays valid.
  for (const auto& c : kTesterCommands)
    if (c.word == word && c.parse) return &c;
  return nullptr;
}

bool isAdsQueue(const std::vector<std::string_view>& words) {
  // Starts after NETWORK and FORMAT. `ads vantor rewarded complete` is false; a single word with
  // '=' makes it true, and parseAdsQueue then rejects any plain word beside it.
  for (std::size_t i = 2; i < words.size(); ++i)
    if (words[i].find('=') != std::string_view::npos) return true;
  return false;
}

// Expects a fresh command: `hasSeconds` and the two lists double as the marks for options already
// given, so leftovers would be reported as "given twice". On an error the command may be partly
// filled.
std::string parseAdsQueue(const std::vector<std::string_view>& words, ScriptCommand& cmd) {
  const char* usage = "ads NETWORK FORMAT [load=OUTCOME,...] [show=OUTCOME,...] [after=SECONDS]";
  if (words.size() < 3) return std::string("ads takes ") + usage;
  cmd.op = ScriptOp::AdsQueue;
  cmd.args = {std::string(words[0]), std::string(words[1])};
  for (std::size_t i = 2; i < words.size(); ++i) {
    const auto eq = words[i].find('=');
    if (eq == std::string_view::npos) return "ads: expected load=, show= or after=, got " + inQuotes(words[i]);
    const std::string_view key = words[i].substr(0, eq);
    const std::string_view value = words[i].substr(eq + 1);
    if (key == "after") {
      if (cmd.hasSeconds) return "ads: after= given twice";
      if (!scriptNumber(value, cmd.seconds) || cmd.seconds < 0)
        return "ads: bad after=" + std::string(value) + ": expected game seconds >= 0";
      cmd.hasSeconds = true;
      continue;
    }
    if (key != "load" && key != "show") return "ads: unknown " + inQuotes(key) + " (load=, show= or after=)";
    std::vector<std::string>& list = key == "load" ? cmd.load : cmd.show;
    if (!list.empty()) return "ads: " + std::string(key) + "= given twice";
    std::size_t pos = 0;
    // The `<=` lets a final empty piece be seen. `ok,fail` (7 characters) yields "ok", then
    // "fail", and ends with pos = 8; `ok,` comes back with pos = 3, equal to its size, and is
    // refused, as is an empty value at pos = 0. So a list that passes is never empty, which the
    // check for a repeated option relies on.
    while (pos <= value.size()) {
      std::size_t comma = value.find(',', pos);
      if (comma == std::string_view::npos) comma = value.size();
      if (comma == pos) return "ads: an empty outcome in " + inQuotes(words[i]);
      list.emplace_back(value.substr(pos, comma - pos));
      pos = comma + 1;
    }
  }
  // `after=` only delays outcomes, so on its own it is refused.
  if (cmd.load.empty() && cmd.show.empty()) return std::string("ads: load= or show= is needed: ") + usage;
  return {};
}

}  // namespace qv
