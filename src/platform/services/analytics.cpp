// Where analytics events go: kept in memory for the dump, and on the desktop
// also written to a JSON-lines file that a person can read.
#include "platform/services/analytics.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/inspect.h"
#include "platform/core/log.h"
#include "platform/services/data_files.h"

namespace qv {
namespace {

constexpr const char* kListName = "analytics";

InspectValue toInspect(const AnalyticsEvent& e) {
  InspectValue::Record params;
  // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
  for (const auto& param : e.params)
    std::visit([&](const auto& v) { params.push_back({param.first, InspectValue(v)}); }, param.second);
  return record({{"name", e.name}, {"params", InspectValue(std::move(params))}});
}

}  // namespace

RecordingAnalytics::RecordingAnalytics() {
  Inspect::list(kListName, [this] {
    std::vector<InspectValue> out;
    out.reserve(events_.size());
    for (const auto& e : events_) out.push_back(toInspect(e));
    return out;
  });
}

RecordingAnalytics::~RecordingAnalytics() { Inspect::removeList(kListName); }

JsonlAnalytics::JsonlAnalytics(const std::filesystem::path& dataDir, std::size_t rotateBytes)
    : file_(dataDir / kFileName), rotateBytes_(rotateBytes) {
  std::string error;
  if (!createDataFolder(dataDir, error) || !open()) {
    failed_ = true;
    logWarning("analytics: cannot open " + file_.string() + "; events are kept in memory only");
  }
}

JsonlAnalytics::~JsonlAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

bool JsonlAnalytics::open() {
  std::string error;
  fd_ = openForAppend(file_, error);
  if (fd_ < 0) return false;
  struct stat st {};
  size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  return true;
}

void JsonlAnalytics::gameStart() {
  RecordingAnalytics::gameStart();
  append(events().back());
}

void JsonlAnalytics::customEvent(std::string name, AnalyticsParams params) {
  RecordingAnalytics::customEvent(std::move(name), std::move(params));
  append(events().back());
}

void JsonlAnalytics::append(const AnalyticsEvent& e) {
  if (failed_) return;
  nlohmann::json params = nlohmann::json::object();
  for (const auto& param : e.params) std::visit([&](const auto& v) { params[param.first] = v; }, param.second);
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  nlohmann::json line = {{"time_ms", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()},
                         {"name", e.name},
                         {"params", std::move(params)}};
  // Event names and texts come from the game and ad callbacks; a bad byte is
  // replaced rather than ending the game.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  if (size_ > 0 && size_ + text.size() > rotateBytes_) {
    // The older half is kept under one fixed name; the rename replaces a link there, never follows it.
    ::close(fd_);
    fd_ = -1;
    const std::filesystem::path older = file_.string() + ".1";
    if (::rename(file_.c_str(), older.c_str()) != 0 || !open()) {
      failed_ = true;
      logWarning("analytics: cannot start a new " + file_.string() + "; later events are kept in memory only");
      return;
    }
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      logWarning("analytics: writing " + file_.string() + " failed; later events are kept in memory only");
      return;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
    size_ += static_cast<std::size_t>(n);
  }
}

}  // namespace qv
