// Screen size, resolution requests and end-of-frame screenshots.
#include "platform/screen.h"

#include <exception>
#include <string>

#include "platform/log.h"

namespace qv {

// Holds the current size and queues screenshots until endFrame() passes them to the writer.
// Invalid sizes and empty paths are logged and leave the state as it was.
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
  // Stored before the handler runs, so the handler can already read it back from the service.
  lastRequest_ = ResolutionRequest{width, height, fullscreen};
  if (onResolutionRequest) {
    onResolutionRequest(*lastRequest_);
    return;
  }
  width_ = width;
  height_ = height;
  fullscreen_ = fullscreen;
}

void Screen::captureScreenshot(std::string path) {
  if (path.empty()) {
    logError("Screen: screenshot without a file name");
    return;
  }
  pending_.push_back(std::move(path));
}

void Screen::endFrame() {
  if (pending_.empty()) return;
  std::vector<std::string> batch;
  // Emptying the queue first lets a writer ask for another screenshot: it waits for the next
  // endFrame() and does not disturb this loop.
  batch.swap(pending_);
  for (std::string& path : batch) {
    if (screenshotWriter) {
      bool ok = false;
      try {
        ok = screenshotWriter(path);
      } catch (const std::exception& e) {
        logError("Screen: screenshot " + path + " failed: " + e.what());
        // A failed path is left out of captured_, and the rest of the batch still runs.
        continue;
      }
      if (!ok) {
        logError("Screen: screenshot " + path + " could not be written");
        continue;
      }
    }
    captured_.push_back(std::move(path));
  }
}

}  // namespace qv
