// The desktop host activity: argument checks as strict as a Java method lookup, a call log
// for the scenario runner, and a small JSON file written atomically for what it remembers.
#include "platform/services/desktop_host_activity.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/data_files.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Answers the game's Java-style calls by name from one fixed table of signatures and keeps a
// sign-in flag and the best score per board across sessions. install puts one host object behind
// both bridge classes, so they share all state. A call is looked up, checked against its
// signature, tested against the set of failing methods, recorded and only then carried out. The
// constructor loads the remembered state, and a new sign-in or a better score writes all of it out
// again through the data-file functions.
enum class Arg { Int, String };

struct Signature {
  const char* name;
  std::vector<Arg> args;
  const char* returns;
};

const std::vector<Signature>& signatures() {
  // A name added here also needs its own branch in call, since whatever no branch catches there
  // runs the ShareOption code at the end. The order is the one methodNames prints.
  static const std::vector<Signature> table{
      {"isLogin", {}, "boolean"},
      {"onSignInButtonClicked", {}, "void"},
      {"onShowLeaderboardsRequested", {}, "void"},
      {"submitScoreOnGBoard", {Arg::Int, Arg::String}, "void"},
      {"hideSplashView", {}, "void"},
      {"ShareOption", {Arg::String}, "String"},
  };
  return table;
}

const char* javaTypeName(const JavaValue& v) {
  // The numbers are positions in the JavaValue variant, so reordering its alternatives would make
  // the messages name wrong types without a compile error.
  switch (v.index()) {
    case 0:
      return "null";
    case 1:
      return "int";
    case 2:
      return "boolean";
    case 3:
      return "String";
    default:
      return "Object";
  }
}

// Renders a signature for error messages, such as "void submitScoreOnGBoard(int, String)".
std::string describe(const Signature& s) {
  std::string out = std::string(s.returns) + " " + s.name + "(";
  for (size_t i = 0; i < s.args.size(); ++i)
    out += (i ? ", " : "") + std::string(s.args[i] == Arg::Int ? "int" : "String");
  return out + ")";
}

// Nothing is converted: a boolean does not pass for an int, nor null for a String. call relies on
// this when it later reads the arguments with std::get.
bool matches(const Signature& s, const std::vector<JavaValue>& args) {
  if (args.size() != s.args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool ok =
        s.args[i] == Arg::Int ? std::holds_alternative<int>(args[i]) : std::holds_alternative<std::string>(args[i]);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

DesktopHostActivity::DesktopHostActivity(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) { load(); }

std::shared_ptr<DesktopHostActivity> DesktopHostActivity::install(JavaBridge& bridge,
                                                                  const std::filesystem::path& dataDir) {
  auto host = std::make_shared<DesktopHostActivity>(dataDir);
  auto activityClass = std::make_shared<FieldTableClass>();
  activityClass->define(kActivityField, JavaObjectPtr(host));
  bridge.registerClass(kActivityClass, activityClass);
  auto playerClass = std::make_shared<FieldTableClass>();
  playerClass->define(kPlayerField, JavaObjectPtr(host));
  bridge.registerClass(kPlayerClass, playerClass);
  return host;
}

namespace {

// The package manager's one query the game makes: the package info of this app.
JavaObjectPtr packageManager() {
  auto pm = std::make_shared<MethodTableObject>();
  pm->define("getPackageInfo", [](const std::vector<JavaValue>& a) -> JavaValue {
    // The second argument must be an int, but its value is not looked at.
    if (a.size() != 2 || !std::holds_alternative<std::string>(a[0]) || !std::holds_alternative<int>(a[1]))
      throw JavaError("java.lang.NoSuchMethodError: PackageInfo getPackageInfo(String, int)");
    const std::string& name = std::get<std::string>(a[0]);
    if (name != DesktopHostActivity::kPackageName)
      throw JavaError("android.content.pm.PackageManager$NameNotFoundException: " + name);
    auto info = std::make_shared<MethodTableObject>();
    info->defineField("versionName", std::string(QV_VERSION));
    return JavaObjectPtr(info);
  });
  return pm;
}

}  // namespace

JavaValue DesktopHostActivity::call(std::string_view method, const std::vector<JavaValue>& args) {
  // Package queries (the ad engine's device profile) are the platform's, not calls
  // of the game to its host: they stay out of the call record.
  if (method == "getPackageName" && args.empty()) return std::string(kPackageName);
  // With arguments, either package query falls through to the table, which lacks it, and ends as
  // NoSuchMethodError. Both are answered before failing_ is consulted, so setFailing has no effect
  // on them.
  if (method == "getPackageManager" && args.empty()) return packageManager();
  const Signature* sig = nullptr;
  for (const Signature& s : signatures())
    if (method == s.name) sig = &s;
  if (!sig) throw JavaError("java.lang.NoSuchMethodError: " + std::string(kActivityClass) + "." + std::string(method));
  // This comes before the failing check, so wrong arguments to a method made to fail still report
  // NoSuchMethodError.
  if (!matches(*sig, args)) {
    std::string given;
    for (size_t i = 0; i < args.size(); ++i) given += (i ? ", " : "") + std::string(javaTypeName(args[i]));
    throw JavaError("java.lang.NoSuchMethodError: " + describe(*sig) + " called with (" + given + ")");
  }
  if (failing_.count(method))
    throw JavaError("java.lang.RuntimeException: " + std::string(kActivityClass) + "." + std::string(method) +
                    " failed (made to fail by the scenario runner)");
  // Recorded after the last check that throws and before any effect, so a listener run below
  // already finds its call in calls().
  calls_.push_back(HostCall{std::string(method), args});

  if (method == "isLogin") return signedIn_;
  if (method == "onSignInButtonClicked") {
    logInfo("host: sign-in requested");
    // A repeated request changes nothing and so writes no file.
    if (!signedIn_) {
      signedIn_ = true;
      save();
    }
    return {};
  }
  if (method == "onShowLeaderboardsRequested") {
    logInfo("host: leaderboards requested");
    // Raised before the listener runs, so the listener can take the request itself.
    showRequested_ = true;
    if (showListener_) showListener_();
    return {};
  }
  if (method == "submitScoreOnGBoard") {
    const int score = std::get<int>(args[0]);
    const std::string& board = std::get<std::string>(args[1]);
    logInfo("host: score " + std::to_string(score) + " submitted to \"" + board + "\"");
    auto it = leaderboards_.find(board);
    // A board's first score is stored whatever its value, even a negative one. With 50 stored, 40
    // and 50 change nothing, while 60 replaces it and is saved.
    if (it == leaderboards_.end() || score > it->second) {
      leaderboards_[board] = score;
      save();
    }
    return {};
  }
  if (method == "hideSplashView") {
    splashHidden_ = true;
    return {};
  }
  // ShareOption: the desktop has no share sheet; the text goes to the log.
  logInfo("host: share \"" + std::get<std::string>(args[0]) + "\"");
  return std::string();
}

// True for the table's names only; the package queries that call also answers are not among them.
bool DesktopHostActivity::isMethod(std::string_view method) {
  for (const Signature& s : signatures())
    if (method == s.name) return true;
  return false;
}

std::string DesktopHostActivity::methodNames() {
  std::string out;
  for (const Signature& s : signatures()) out += (out.empty() ? "" : ", ") + std::string(s.name);
  return out;
}

// The name is not checked against the table, and setting the same state twice is harmless. Erasing
// goes through find because the set can look up a string_view without building a string.
void DesktopHostActivity::setFailing(std::string_view method, bool failing) {
  if (failing)
    failing_.emplace(method);
  else if (auto it = failing_.find(method); it != failing_.end())
    failing_.erase(it);
}

// Reads and lowers the flag in one step, so several requests before a take count as one.
bool DesktopHostActivity::takeShowLeaderboardsRequest() {
  const bool was = showRequested_;
  showRequested_ = false;
  return was;
}

// Collects everything in locals and assigns the members only when the whole document is valid, so
// a bad entry never leaves half a state. A non-empty problem marks the file as unusable and skips
// the remaining checks.
void DesktopHostActivity::load() {
  const fs::path path = file();
  std::string text, problem;
  switch (readSmallFile(path, kMaxFileBytes, text, problem)) {
    // Normal on a first start: the defaults stay and nothing is logged.
    case ReadOutcome::Missing:
      return;
    case ReadOutcome::Ok:
      break;
    case ReadOutcome::Unreadable:
      // It may be fine for its owner: no reason to take it away.
      logWarning("host: " + path.string() + " cannot be read (" + problem + "); starting signed out with no scores");
      return;
    case ReadOutcome::NotAFile:
    case ReadOutcome::TooLarge:
      // Completes the phrase that follows the path in the warning, as in "is larger than 1048576
      // bytes".
      problem = "is " + problem;
      break;
  }
  bool signedIn = false;
  std::map<std::string, int, std::less<>> boards;
  if (problem.empty()) {
    // With exceptions off, malformed text gives a discarded value, tested next, instead of
    // throwing out of the constructor.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
      problem = "is not a JSON object";
    } else {
      // An absent key is no error; its default stays.
      if (auto it = doc.find("signedIn"); it != doc.end()) {
        if (it->is_boolean())
          signedIn = it->get<bool>();
        else
          problem = "has a \"signedIn\" that is not true or false";
      }
      if (auto it = doc.find("leaderboards"); problem.empty() && it != doc.end()) {
        if (!it->is_object()) problem = "has \"leaderboards\" that is not an object";
        for (auto entry = it->begin(); problem.empty() && entry != it->end(); ++entry) {
          // Compared as long long before narrowing, so 2147483648 is refused rather than wrapped
          // to a negative score. A number written as 12.0 is refused too, as it is not an integer
          // type.
          if (!entry->is_number_integer() || entry->get<long long>() < std::numeric_limits<int>::min() ||
              entry->get<long long>() > std::numeric_limits<int>::max())
            problem = "has a score that is not a 32-bit integer";
          else
            boards[entry.key()] = entry->get<int>();
        }
      }
    }
  }
  if (problem.empty()) {
    signedIn_ = signedIn;
    leaderboards_ = std::move(boards);
    return;
  }
  // Keep the unusable file for a look later instead of overwriting it at the next save.
  std::string line = "host: " + path.string() + " " + problem + "; starting signed out with no scores";
  std::string error;
  // Whether or not the move succeeds, the session starts from the defaults; only the wording of
  // the warning differs.
  if (auto aside = moveAside(path, error))
    line += " (moved it aside to " + aside->string() + ")";
  else
    line += " (could not move it aside: " + error + ")";
  logWarning(line);
}

void DesktopHostActivity::save() {
  // The table starts as an empty object, so with no scores it is written as {}, which load
  // accepts.
  nlohmann::json doc = {{"signedIn", signedIn_}, {"leaderboards", nlohmann::json::object()}};
  for (const auto& [board, score] : leaderboards_) doc["leaderboards"][board] = score;
  std::string error;
  // A board name that is not valid UTF-8 is written with replacement characters rather than failing.
  if (createDataFolder(dataDir_, error) &&
      writeFileAtomically(file(), doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", error))
    return;
  logWarning("host: cannot write " + file().string() + " (" + error + "); the change lasts only this session");
}

}  // namespace qv
