// The game's window and its OpenGL context on SDL2.
#pragma once

#include <SDL.h>

#include <string>

namespace qv {

struct WindowOptions {
  std::string title = "Quorvane";
  int width = 800;
  int height = 480;
  bool hidden = false;      // tests render without showing anything
  bool vsync = true;        // off for benchmarks and screenshot runs
  bool fullscreen = false;  // desktop-sized full screen
};

class SdlWindow {
 public:
  // Throws std::runtime_error with SDL's reason when there is no display or no
  // OpenGL 3.3 core context.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Whether a window can be opened at all (a display is reachable); the reason
  // goes to `why` when not.
  [[nodiscard]] static bool displayAvailable(std::string* why = nullptr);

  [[nodiscard]] SDL_Window* handle() const noexcept { return window_; }
  // The drawable size in pixels.
  void drawableSize(int& width, int& height) const;
  void swap();
  void setFullscreen(bool on);
  [[nodiscard]] bool fullscreen() const noexcept { return fullscreen_; }
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  void resize(int width, int height);
  void setTitle(const std::string& title);
  [[nodiscard]] bool minimized() const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = false;
};

}  // namespace qv
