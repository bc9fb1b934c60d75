// Where analytics events go: kept in memory for the dump, and on the desktop
// also written to a JSON-lines file that a person can read.
#include "platform/analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/inspect.h"
#include "platform/log.h"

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

JsonlAnalytics::JsonlAnalytics(const std::filesystem::path& dataDir) : file_(dataDir / kFileName) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  out_.open(file_, std::ios::app);
  if (!out_) {
    failed_ = true;
    logWarning("analytics: cannot open " + file_.string() + "; events are kept in memory only");
  }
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
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
  if (!out_) {
    failed_ = true;
    logWarning("analytics: writing " + file_.string() + " failed; later events are kept in memory only");
  }
}

}  // namespace qv
