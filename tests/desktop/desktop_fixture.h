// A hidden game window on a test scene, stepped by hand at 1/60 s, with
// helpers to read the picture back.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "desktop/desktop_game.h"
#include "desktop/display.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/render/camera.h"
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

// The pixels of [x0, x1) x [y0, y1) that pass `f`; the part of the box outside
// the picture counts nothing, so an edge pixel is never counted twice.
inline int countWhere(const qv::Picture& p, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& f) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) n += f(pixelAt(p, x, y)) ? 1 : 0;
  return n;
}

// The main camera clearing the picture to one colour, as the plain test scenes have.
inline qv::Camera& addMainCamera(qv::Engine& e, qv::Color background) {
  auto& camObj = e.createObject("Main Camera");
  camObj.setTag("MainCamera");
  auto& cam = camObj.addComponent<qv::Camera>();
  cam.clearFlags = qv::CameraClear::SolidColor;
  cam.backgroundColor = background;
  return cam;
}

// Events queued for the window, read by the game in its next frame.
inline void pushEvent(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

inline void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  pushEvent(e);
}

inline void pushKey(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  pushEvent(e);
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
    qv::DesktopConfig c = hiddenWindow();
    c.window.width = width;
    c.window.height = height;
    c.audio = audio;
    if (tweak) tweak(c);
    qv::DesktopHooks hooks;
    hooks.content = [build = std::move(build)](qv::Engine& e) { e.scenes().add("test", build); };
    return start(std::move(c), std::move(hooks));
  }
  // The same window on one of the content's own scenes.
  bool openContent(std::function<void(qv::Engine&)> content, std::string scene) {
    qv::DesktopConfig c = hiddenWindow();
    c.scene = std::move(scene);
    qv::DesktopHooks hooks;
    hooks.content = std::move(content);
    return start(std::move(c), std::move(hooks));
  }
  // A hidden, silent window at its default size, stepped at 1/60 s, keeping
  // its data in the test's folder.
  qv::DesktopConfig hiddenWindow() const {
    qv::DesktopConfig c;
    c.window.hidden = true;
    c.window.vsync = false;
    c.audio = false;
    c.dataDir = dir.path();
    c.fixedDelta = 1.0 / 60.0;
    return c;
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
  // A left click at a window point, pressed and released a frame apart.
  void click(int x, int y) {
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    frames(1);
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
    frames(1);
  }
  qv::Engine& engine() { return game->engine(); }

  TempDir dir;
  std::unique_ptr<qv::DesktopGame> game;
};

}  // namespace qvtest
