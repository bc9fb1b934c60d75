// Screen size, resolution requests and end-of-frame screenshots.
#include "platform/render/screen.h"

#include <exception>
#include <string>

#include "platform/core/log.h"

namespace qv {

// Tracks the screen size and queues screenshots until endFrame. Sizes below 1 are logged and
// ignored, leaving the state as it was. setSize applies a size directly, whereas setResolution
// records a request and applies it itself only when no handler is installed.
void Screen::setSize(int width, int height) {
  if (width < 1 || height < 1) {
    logError("Screen: invalid size " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  width_ = width;
  height_ = height;
}

void Screen::setResolution(int width, int height, bool fullscreen) {
  if (width < 1 || height < 1) {
    logError("Screen: invalid resolution request " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  lastRequest_ = ResolutionRequest{width, height, fullscreen};
  // With a handler installed, the size and fullscreen fields are not changed here; the handler
  // decides what happens.
  if (onResolutionRequest) {
    onResolutionRequest(*lastRequest_);
    return;
  }
  width_ = width;
  height_ = height;
  fullscreen_ = fullscreen;
}

// The sized overload rejects zero, so 0 x 0 tells a writer that no size was requested.
void Screen::captureScreenshot(std::string path) { queueScreenshot({std::move(path), 0, 0}); }

void Screen::captureScreenshot(std::string path, int width, int height) {
  if (width < 1 || height < 1) {
    logError("Screen: invalid screenshot size " + std::to_string(width) + " x " + std::to_string(height) + " for " +
             path);
    return;
  }
  queueScreenshot({std::move(path), width, height});
}

void Screen::queueScreenshot(ScreenshotRequest shot) {
  if (shot.path.empty()) {
    logError("Screen: screenshot without a file name");
    return;
  }
  // Relative paths land under the data folder if one is set; absolute paths stay as given.
  if (!dataFolder_.empty() && std::filesystem::path(shot.path).is_relative())
    shot.path = (dataFolder_ / shot.path).string();
  pending_.push_back(std::move(shot));
}

void Screen::endFrame() {
  if (pending_.empty()) return;
  std::vector<ScreenshotRequest> batch;
  // Swapping first means a screenshot requested from inside the writer waits for the next endFrame
  // and cannot disturb this loop.
  batch.swap(pending_);
  for (ScreenshotRequest& shot : batch) {
    if (screenshotWriter) {
      bool ok = false;
      try {
        ok = screenshotWriter(shot);
      } catch (const std::exception& e) {
        logError("Screen: screenshot " + shot.path + " failed: " + e.what());
        // One failed shot is skipped without holding up the rest, and is not retried.
        continue;
      }
      if (!ok) {
        logError("Screen: screenshot " + shot.path + " could not be written");
        continue;
      }
    }
    // Without a writer the path is still recorded as captured, though nothing is written here.
    captured_.push_back(std::move(shot.path));
  }
}

}  // namespace qv
