// SDL video and the GL context. The video subsystem is reference-counted by
// SDL, so several windows (tests) may come and go in one process.
#include "desktop/sdl_window.h"

#include <stdexcept>

namespace qv {

bool SdlWindow::displayAvailable(std::string* why) {
  // A display found stays open for the process: connecting to it again for
  // the window would double SDL's video start-up (the display connection and
  // the input method's tables), a tenth of the time to the first frame.
  static bool kept = false;
  if (kept) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a player
  // would face an invisible game, so only an explicit SDL_VIDEODRIVER gets them.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool invisible = driver == "offscreen" || driver == "dummy" || driver == "evdev";
  const bool asked = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (invisible && !asked) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (why) *why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  kept = true;
  return true;
}

SdlWindow::SdlWindow(const WindowOptions& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no display: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    // The reason is copied before the clean-up, whose SDL calls could replace it. A constructor
    // that throws gets no destructor call, so what was started is undone here by hand.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + why);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no OpenGL 3.3 core context: " + why);
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
  // The result is not checked: a driver that refuses vsync still leaves a usable window.
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  SDL_SetWindowMinimumSize(window_, 200, 120);
  fullscreen_ = o.fullscreen;
}

SdlWindow::~SdlWindow() {
  // The reverse of the constructor's order: context, window, then this object's count on the
  // subsystem.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::setFullscreen(bool on) {
  // The flag follows only a switch that succeeded, so after a failure toggleFullscreen asks for
  // the same mode again.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void SdlWindow::resize(int width, int height) {
  // Full screen is left first so that the new size applies to the visible window.
  if (fullscreen_) setFullscreen(false);
  SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool SdlWindow::minimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

}  // namespace qv
