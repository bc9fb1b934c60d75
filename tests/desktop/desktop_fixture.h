// A hidden game window on a test scene, stepped by hand at 1/60 s, with
// helpers to read the picture back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "desktop/desktop_game.h"
#include "desktop/display.h"
#include "platform/engine.h"
#include "platform/process_state.h"
#include "support/harness.h"

namespace qvtest {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline Rgb pixelAt(const qv::Picture& p, int x, int y) {
  x = std::clamp(x, 0, p.width - 1);
  y = std::clamp(y, 0, p.height - 1);
  const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
  return {p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]};
}

inline bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string show(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_REQUIRE_DISPLAY();
    qv::resetProcessState();
  }
  void TearDown() override {
    game.reset();
    qv::resetProcessState();
  }

  // Opens a hidden window on one scene made by `build`; false (with a test
  // failure) when the window or the scene could not be set up.
  bool open(std::function<void(qv::Engine&)> build, int width = 800, int height = 480, bool audio = false,
            const std::function<void(qv::DesktopConfig&)>& tweak = {}) {
    qv::DesktopConfig c;
    c.window.hidden = true;
    c.window.vsync = false;
    c.window.width = width;
    c.window.height = height;
    c.audio = audio;
    c.dataDir = dir.path();
    c.fixedDelta = 1.0 / 60.0;
    if (tweak) tweak(c);
    qv::DesktopHooks hooks;
    hooks.content = [build = std::move(build)](qv::Engine& e) { e.scenes().add("test", build); };
    return start(std::move(c), std::move(hooks));
  }
  // The same window on one of the content's own scenes.
  bool openContent(std::function<void(qv::Engine&)> content, std::string scene) {
    qv::DesktopConfig c;
    c.window.hidden = true;
    c.window.vsync = false;
    c.audio = false;
    c.dataDir = dir.path();
    c.fixedDelta = 1.0 / 60.0;
    c.scene = std::move(scene);
    qv::DesktopHooks hooks;
    hooks.content = std::move(content);
    return start(std::move(c), std::move(hooks));
  }
  bool start(qv::DesktopConfig c, qv::DesktopHooks hooks) {
    game = std::make_unique<qv::DesktopGame>(std::move(c), std::move(hooks));
    std::string why;
    const bool ok = game->open(why);
    EXPECT_TRUE(ok) << why;
    return ok;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->frame(1.0 / 60.0);
  }
  qv::Engine& engine() { return game->engine(); }

  TempDir dir;
  std::unique_ptr<qv::DesktopGame> game;
};

}  // namespace qvtest
