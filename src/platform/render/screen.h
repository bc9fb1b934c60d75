// The screen service: size in pixels, resolution requests, the sleep time-out
// and screenshot capture at the end of the frame.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace qv {

class Engine;

struct ResolutionRequest {
  int width = 0;
  int height = 0;
  bool fullscreen = false;
};

struct ScreenshotRequest {
  std::string path;
  // 0 x 0: the picture as the screen shows it; else the frame drawn apart at
  // this size, whatever shape the screen has.
  int width = 0;
  int height = 0;
};

// Installed with engine.get<qv::Screen>().
class Screen : public EngineSystem {
 public:
  static constexpr int kDefaultWidth = 800;
  static constexpr int kDefaultHeight = 480;
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  Screen() = default;
  explicit Screen(Engine&) {}

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] float aspect() const noexcept { return static_cast<float>(width_) / static_cast<float>(height_); }
  [[nodiscard]] bool fullscreen() const noexcept { return fullscreen_; }
  // The front end reports the real drawable size (window resized). Sizes below
  // 1 pixel are an error and change nothing.
  void setSize(int width, int height);

  // A request from the game. With a handler (the desktop window) the handler
  // decides and reports back through setSize; headless applies it at once.
  void setResolution(int width, int height, bool fullscreen);
  [[nodiscard]] const std::optional<ResolutionRequest>& lastResolutionRequest() const noexcept { return lastRequest_; }
  std::function<void(const ResolutionRequest&)> onResolutionRequest;

  // Seconds of no input before the device dims; kNeverSleep or kSystemSetting.
  [[nodiscard]] int sleepTimeout() const noexcept { return sleepTimeout_; }
  void setSleepTimeout(int value) noexcept { sleepTimeout_ = value; }

  // Captured at the end of this frame, after removals, as a PNG file at path;
  // a relative path lands in the data folder.
  void captureScreenshot(std::string path);
  // The same, drawn apart at width x height pixels; sizes below 1 are an error.
  void captureScreenshot(std::string path, int width, int height);
  // The application's data folder, where relative screenshot paths go; empty
  // (headless): they stay relative to the working folder.
  void setDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }
  [[nodiscard]] const std::vector<ScreenshotRequest>& pendingScreenshots() const noexcept { return pending_; }
  // Paths handed to the writer (or, headless, recorded) so far, in order.
  [[nodiscard]] const std::vector<std::string>& capturedScreenshots() const noexcept { return captured_; }
  // The desktop sets a writer that draws or reads back the frame and saves the
  // PNG; it returns false on failure (logged). Without one the paths are only
  // recorded.
  std::function<bool(const ScreenshotRequest&)> screenshotWriter;

  void endFrame() override;

 private:
  void queueScreenshot(ScreenshotRequest shot);

  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  bool fullscreen_ = false;
  int sleepTimeout_ = kSystemSetting;
  std::optional<ResolutionRequest> lastRequest_;
  std::filesystem::path dataFolder_;
  std::vector<ScreenshotRequest> pending_;
  std::vector<std::string> captured_;
};

}  // namespace qv
