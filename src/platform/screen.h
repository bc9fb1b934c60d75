// The screen service: size in pixels, resolution requests, the sleep time-out
// and screenshot capture at the end of the frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine_system.h"

namespace qv {

class Engine;

struct ResolutionRequest {
  int width = 0;
  int height = 0;
  bool fullscreen = false;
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

  // Captured at the end of this frame, after removals, as a PNG file at path.
  void captureScreenshot(std::string path);
  [[nodiscard]] const std::vector<std::string>& pendingScreenshots() const noexcept { return pending_; }
  // Paths handed to the writer (or, headless, recorded) so far, in order.
  [[nodiscard]] const std::vector<std::string>& capturedScreenshots() const noexcept { return captured_; }
  // The desktop sets a writer that reads back the frame and saves the PNG; it
  // returns false on failure (logged). Without one the paths are only recorded.
  std::function<bool(const std::string& path)> screenshotWriter;

  void endFrame() override;

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  bool fullscreen_ = false;
  int sleepTimeout_ = kSystemSetting;
  std::optional<ResolutionRequest> lastRequest_;
  std::vector<std::string> pending_;
  std::vector<std::string> captured_;
};

}  // namespace qv
