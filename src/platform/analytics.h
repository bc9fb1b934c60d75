// The analytics service: a standard game-start event, custom events with a
// dictionary of parameters, and the performance-reporting switch.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

using AnalyticsValue = std::variant<int, float, std::string>;
// Parameters in the order the caller gave them.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParams params;
  bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics {
 public:
  // The standard game-start event is kept under this name.
  static constexpr const char* kGameStart = "game_start";

  virtual ~Analytics() = default;
  virtual void gameStart() = 0;
  virtual void customEvent(std::string name, AnalyticsParams params) = 0;
  virtual void setPerformanceReporting(bool on) = 0;
};

// Headless: keeps every event for the state dump's "analytics" list.
class RecordingAnalytics : public Analytics {
 public:
  RecordingAnalytics();
  ~RecordingAnalytics() override;
  RecordingAnalytics(const RecordingAnalytics&) = delete;
  RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

  void gameStart() override { events_.push_back({kGameStart, {}}); }
  void customEvent(std::string name, AnalyticsParams params) override {
    events_.push_back({std::move(name), std::move(params)});
  }
  void setPerformanceReporting(bool on) override { performanceReporting_ = on; }

  [[nodiscard]] const std::vector<AnalyticsEvent>& events() const noexcept { return events_; }
  [[nodiscard]] bool performanceReporting() const noexcept { return performanceReporting_; }

 private:
  std::vector<AnalyticsEvent> events_;
  bool performanceReporting_ = false;
};

// Desktop: also appends one JSON object per event, one a line, to
// "analytics.jsonl" in the data folder. A file that cannot be opened or
// written costs a log line, never the game.
class JsonlAnalytics final : public RecordingAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  explicit JsonlAnalytics(const std::filesystem::path& dataDir);

  void gameStart() override;
  void customEvent(std::string name, AnalyticsParams params) override;

  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }

 private:
  void append(const AnalyticsEvent& e);
  std::filesystem::path file_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace qv
