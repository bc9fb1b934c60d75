// The analytics service: a standard game-start event, custom events with a
// dictionary of parameters, and the performance-reporting switch.
#pragma once

#include <cstddef>
#include <filesystem>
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

// Headless: keeps the events for the state dump's "analytics" list; in a long
// session only the latest (between kKept and twice that), so memory stays flat.
class RecordingAnalytics : public Analytics {
 public:
  static constexpr std::size_t kKept = 4096;

  RecordingAnalytics();
  ~RecordingAnalytics() override;
  RecordingAnalytics(const RecordingAnalytics&) = delete;
  RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

  void gameStart() override { keep({kGameStart, {}}); }
  void customEvent(std::string name, AnalyticsParams params) override { keep({std::move(name), std::move(params)}); }
  void setPerformanceReporting(bool on) override { performanceReporting_ = on; }

  [[nodiscard]] const std::vector<AnalyticsEvent>& events() const noexcept { return events_; }
  [[nodiscard]] bool performanceReporting() const noexcept { return performanceReporting_; }
  // How many of the oldest events were let go.
  [[nodiscard]] std::size_t dropped() const noexcept { return dropped_; }

 private:
  void keep(AnalyticsEvent e) {
    if (events_.size() >= 2 * kKept) {
      const auto drop = events_.size() - kKept;
      events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(drop));
      dropped_ += drop;
    }
    events_.push_back(std::move(e));
  }

  std::vector<AnalyticsEvent> events_;
  std::size_t dropped_ = 0;
  bool performanceReporting_ = false;
};

// Desktop: also appends one JSON object per event, one a line, to
// "analytics.jsonl" in the data folder. A file that cannot be opened or
// written costs a log line, never the game.
class JsonlAnalytics final : public RecordingAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // Past this size the file becomes analytics.jsonl.1 (replacing an older one) and a new one
  // starts, so a game started every day for years keeps at most twice this.
  static constexpr std::size_t kRotateBytes = 1 << 20;
  explicit JsonlAnalytics(const std::filesystem::path& dataDir, std::size_t rotateBytes = kRotateBytes);
  ~JsonlAnalytics() override;
  JsonlAnalytics(const JsonlAnalytics&) = delete;
  JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

  void gameStart() override;
  void customEvent(std::string name, AnalyticsParams params) override;

  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }

 private:
  void append(const AnalyticsEvent& e);
  bool open();
  std::filesystem::path file_;
  std::size_t rotateBytes_;
  int fd_ = -1;
  std::size_t size_ = 0;  // of the file being appended to
  bool failed_ = false;
};

}  // namespace qv
