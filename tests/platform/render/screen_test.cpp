// Screen: size, resolution requests, sleep time-out and end-of-frame screenshots.
#include "platform/render/screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/harness.h"

namespace {

// Exercises the screen service without a window: size requests, the sleep setting and screenshots.
// A capture request is queued when made and handed to the writer at the end of the frame, after
// objects destroyed in that frame are gone. The behaviour here asks for a capture from its update
// and notes its own removal in a list shared with the writer, so the list shows the order of the
// two. Log sinks are swapped in to count refusals.
struct ScreenshotAtEnd : qv::Behaviour<ScreenshotAtEnd> {
  std::vector<std::string>* order = nullptr;
  void update() override { gameObject().engine().get<qv::Screen>().captureScreenshot("ScreenShot-0.png"); }
  void onDestroy() override { order->push_back("removed"); }
};

TEST(Screen, SizeAndRequests) {
  qvtest::Harness h;
  auto& s = h.engine().get<qv::Screen>();
  EXPECT_EQ(s.width(), 800);
  EXPECT_EQ(s.height(), 480);
  EXPECT_FALSE(s.lastResolutionRequest());
  s.setResolution(1280, 720, true);
  EXPECT_EQ(s.width(), 1280) << "headless applies a request at once";
  EXPECT_TRUE(s.fullscreen());

  std::vector<qv::ResolutionRequest> seen;
  // With a handler set, the request is passed on and remembered, but the size stays as it was
  // until someone reports a new one.
  s.onResolutionRequest = [&](const qv::ResolutionRequest& r) { seen.push_back(r); };
  s.setResolution(640, 360, false);
  EXPECT_EQ(s.width(), 1280) << "with a window, the window decides";
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(s.lastResolutionRequest()->width, 640);

  std::vector<std::string> lines;
  // setLogSink hands back the former sink, which must be restored because this one refers to a
  // local vector.
  auto old = qv::setLogSink([&](qv::LogLevel, std::string_view m) { lines.emplace_back(m); });
  // One line is logged for the zero width and one for the negative width; neither call touches the
  // stored size, so the height is still 720.
  s.setResolution(0, 100, false);
  s.setSize(-1, 5);
  qv::setLogSink(old);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(s.lastResolutionRequest()->width, 640) << "a bad request is dropped";
  EXPECT_EQ(s.height(), 720);

  EXPECT_EQ(s.sleepTimeout(), qv::Screen::kSystemSetting);
  s.setSleepTimeout(qv::Screen::kNeverSleep);
  EXPECT_EQ(s.sleepTimeout(), -1);
}

TEST(Screen, ScreenshotsAtTheEndOfTheFrame) {
  qvtest::Harness h;
  auto& s = h.engine().get<qv::Screen>();
  std::vector<std::string> order;
  h.addScene("S", [&](qv::Engine& e) {
    auto& o = e.createObject("shooter");
    // The pointer must be set before the object is destroyed, since onDestroy follows it without a
    // null check.
    o.addComponent<ScreenshotAtEnd>().order = &order;
  });
  h.start("S");
  s.screenshotWriter = [&](const qv::ScreenshotRequest& shot) {
    order.push_back("wrote " + shot.path);
    return shot.path != "fail.png";
  };
  // Removed this frame; the capture still comes after the removal.
  auto* shooter = h.engine().find("shooter");
  // Destruction is deferred: the object still gets its update in the coming step and asks for the
  // capture there.
  h.engine().destroy(*shooter);
  h.step();
  EXPECT_EQ(order, (std::vector<std::string>{"removed", "wrote ScreenShot-0.png"}));
  EXPECT_TRUE(s.pendingScreenshots().empty());
  EXPECT_EQ(s.capturedScreenshots(), (std::vector<std::string>{"ScreenShot-0.png"}));

  std::vector<std::string> lines;
  auto old = qv::setLogSink([&](qv::LogLevel, std::string_view m) { lines.emplace_back(m); });
  // The writer returns false for this path, and the next request has no path at all. Each costs
  // one log line and leaves the recorded list at one entry.
  s.captureScreenshot("fail.png");
  s.captureScreenshot("");
  h.step();
  qv::setLogSink(old);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(s.capturedScreenshots().size(), 1u) << "a failed capture is not recorded";

  // Without a writer there is nothing to fail, so the request is recorded once the frame ends.
  s.screenshotWriter = nullptr;
  s.captureScreenshot("ScreenShot-1.png");
  EXPECT_EQ(s.capturedScreenshots().size(), 1u) << "nothing before the end of the frame";
  h.step();
  EXPECT_EQ(s.capturedScreenshots().back(), "ScreenShot-1.png") << "headless only records";
}

TEST(Screen, RelativeScreenshotsGoToTheDataFolderWithTheSizeAsked) {
  qvtest::Harness h;
  h.addScene("S", [](qv::Engine&) {});
  h.start("S");
  auto& s = h.engine().get<qv::Screen>();
  std::vector<qv::ScreenshotRequest> written;
  s.screenshotWriter = [&](const qv::ScreenshotRequest& shot) {
    written.push_back(shot);
    return true;
  };
  const std::filesystem::path data = std::filesystem::path("/data") / "quorvane";
  s.setDataFolder(data);
  s.captureScreenshot("ScreenShot-640X1136-0.png", 640, 1136);
  // No size is given here, which arrives at the writer as width 0.
  s.captureScreenshot("/elsewhere/shot.png");

  std::vector<std::string> lines;
  auto old = qv::setLogSink([&](qv::LogLevel, std::string_view m) { lines.emplace_back(m); });
  // An explicit size is checked when asked for: the sink is put back before the step, yet the line
  // is already there. Leaving the size out is allowed, a height of 0 beside a width of 640 is not.
  s.captureScreenshot("flat.png", 640, 0);
  qv::setLogSink(old);
  EXPECT_EQ(lines.size(), 1u) << "a size below one pixel is refused";

  h.step();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].path, (data / "ScreenShot-640X1136-0.png").string());
  EXPECT_EQ(written[0].width, 640);
  EXPECT_EQ(written[0].height, 1136);
  EXPECT_EQ(written[1].path, "/elsewhere/shot.png") << "an absolute path stays as it is";
  EXPECT_EQ(written[1].width, 0) << "the picture as the screen shows it";
  // The record holds the resolved path, not the name that was passed in.
  EXPECT_EQ(s.capturedScreenshots().front(), written[0].path);
}

}  // namespace
