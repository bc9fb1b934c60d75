// Set-up and the frame loop of the desktop game. The engine ticks inside one
// frame of the window: events, tilt, tick (which draws the scene after the
// visibility pass and the overlay after the GUI pass, and writes a requested
// screenshot at its end), then the buffer swap.
#include "desktop/desktop_game.h"

#include <time.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include "ads/sdk/vantor_ads_sdk.h"
#include "desktop/gl_front_end.h"
#include "desktop/gl_overlay.h"
#include "desktop/gl_renderer.h"
#include "desktop/mixer_audio_backend.h"
#include "desktop/overlay_view.h"
#include "desktop/sdl_input.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/services/desktop_host_activity.h"
#include "platform/sound/audio_system.h"

namespace qv {

namespace {

// Seconds since this process started: its start in clock ticks since boot
// (/proc/self/stat, field 22) against the boot-time clock; -1 if unreadable.
double secondsSinceProcessStart() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // The command name may hold spaces and parentheses: the fields follow the last ')'.
  const char* p = std::strrchr(buf, ')');
  if (!p) return -1;
  unsigned long long start = 0;
  // After ')': state (3) and fields 4..21, then the start time (22).
  if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &start) != 1)
    return -1;
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - static_cast<double>(start) / ticks;
}

}  // namespace

namespace {

// Mesa's software rasteriser bins each frame into fresh 64 KiB blocks and
// frees all but one when the frame is drawn. With glibc's default padding the
// heap shrinks by those megabytes at every swap and grows again, page by
// zero-filled page, in the next frame's draws: more than half of the frame's
// CPU time on a busy road. A few spare megabytes kept at the heap's top let
// the blocks be reused.
void keepHeapTopForFrames() {
#ifdef __GLIBC__
  constexpr int kTopPad = 16 << 20;
  mallopt(M_TOP_PAD, kTopPad);
#endif
}

// A frame longer than this (a stall, a debugger) counts as this long, so the
// game does not jump; the engine clamps again at 1/3 s.
constexpr double kMaxFrame = 0.1;
}  // namespace

DesktopGame::DesktopGame(DesktopConfig config, DesktopHooks hooks)
    : config_(std::move(config)), hooks_(std::move(hooks)) {}

DesktopGame::~DesktopGame() {
  // The engine's objects may still hold GL names and mixer voices: the engine
  // goes first, then the GL resources, then the context with the window.
  input_.reset();
  engine_.reset();
  resources_.reset();
  window_.reset();
  failedSound_.reset();
}

bool DesktopGame::open(std::string& error) {
  keepHeapTopForFrames();
  std::unique_ptr<MixerOpening> sound;
  if (config_.audio) sound = std::make_unique<MixerOpening>();
  try {
    window_ = std::make_unique<SdlWindow>(config_.window);
    resources_ = std::make_unique<GlResources>();
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  engine_ = std::make_unique<Engine>();
  Engine& e = *engine_;
  const GlPasses passes = installGlFrontEnd(e, *resources_, frame_, config_.seed);
  renderer_ = passes.renderer;
  overlay_ = passes.overlay;
  if (config_.audio) {
    try {
      auto mixer = sound->take();
      mixer_ = mixer.get();
      e.get<AudioSystem>().setBackend(std::move(mixer));
    } catch (const std::exception& ex) {
      // A machine without sound still plays, silently, with the same timing.
      logWarning(std::string("sound is off: ") + ex.what());
      // Stopping SDL's audio subsystem waits for its device-watching thread,
      // up to a tenth of a second: that is done when the game closes, not
      // before its first frame.
      failedSound_ = std::move(sound);
    }
  }
  Screen& screen = e.get<Screen>();
  screen.setDataFolder(config_.dataDir);
  screen.onResolutionRequest = [this](const ResolutionRequest& r) {
    if (r.fullscreen != window_->fullscreen()) window_->setFullscreen(r.fullscreen);
    if (!r.fullscreen) window_->resize(r.width, r.height);
    layout();
  };
  input_ = std::make_unique<SdlInput>(e);
  input_->onToggleFullscreen = [this] {
    window_->toggleFullscreen();
    layout();
  };
  input_->onPause = [this] { pressPause(); };
  e.get<Input>().setHasKeyboard(true);
  input_->overlayOpen = [this] { return overlay_->leaderboardsShown(); };
  input_->closeOverlay = [this] { overlay_->hideLeaderboards(); };
  // The configure hook may put another ad SDK in place: the view is looked up each time.
  auto view = [this]() -> OverlayView* { return dynamic_cast<OverlayView*>(engine_->find<VantorAdsSdk>()); };
  input_->overlayView = view;
  overlay_->overlayView = view;
  layout();

  if (hooks_.configure) hooks_.configure(e);
  if (!config_.dataDir.empty()) host_ = installHostWithLeaderboards(e, *overlay_, config_.dataDir);
  if (hooks_.content) hooks_.content(e);
  if (!startFirstScene(e, config_.scene, error)) return false;
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

void DesktopGame::layout() {
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  int pw = 0, ph = 0;
  SDL_GetWindowSize(window_->handle(), &pw, &ph);
  layoutPicture(*engine_, frame_, w, h, config_.pictureWidth, config_.pictureHeight);
  input_->setView(frame_.box, pw > 0 ? static_cast<float>(w) / static_cast<float>(pw) : 1.0f);
}

void DesktopGame::pauseForBackground(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (mixer_) mixer_->pauseAll(paused);
  if (paused) input_->releaseAll();
  // The time away is not a frame: resume where the game was.
  lastCounter_ = SDL_GetPerformanceCounter();
}

void DesktopGame::handleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      pauseForBackground(true);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      // A window opened hidden (tests, benchmarks) is not in the background.
      if (!config_.window.hidden) pauseForBackground(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      pauseForBackground(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input_->releaseAll();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      layout();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    default:
      break;
  }
}

void DesktopGame::dispatch(const SDL_Event& ev) {
  if (ev.type == SDL_QUIT) quit_ = true;
  if (ev.type == SDL_WINDOWEVENT) handleWindowEvent(ev.window);
  input_->handle(ev);
}

void DesktopGame::pressPause() {
  // The run's pause is a 3D button: the gamepad presses it where it is drawn,
  // as a finger would, through the highest camera that renders it.
  // The same key resumes a paused run.
  GameObject* button = nullptr;
  for (const char* name : {"resume", "pauseIngame"})
    if (GameObject* b = engine_->find(name); b && b->activeInHierarchy()) {
      button = b;
      break;
    }
  if (!button) return;
  Vec3 centre = button->transform().position();
  if (auto* box = button->getComponent<BoxCollider>()) centre = box->bounds().center;
  Camera* through = nullptr;
  for (Camera* c : Camera::allCameras())
    if (c->seesLayer(button->layer())) through = c;
  if (!through) return;
  const Vec3 p = through->worldToScreenPoint(centre);
  Input& in = engine_->get<Input>();
  in.pointerDown(p.x, p.y);
  in.pointerUp(p.x, p.y);
}

Picture DesktopGame::readPicture() const { return readBackPicture(frame_); }

bool DesktopGame::frame(double dt) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) dispatch(ev);
  if (quit_) return false;
  if (paused_) {
    // Minimised: the engine does not tick, as a phone stops a background app;
    // the loop sleeps until something happens.
    if (SDL_WaitEventTimeout(&ev, 100)) dispatch(ev);
    return !quit_;
  }
  if (config_.screenshot && !shotRequested_ && elapsed_ + dt + 1e-9 >= config_.screenshotAt) {
    engine_->get<Screen>().captureScreenshot(*config_.screenshot);
    shotRequested_ = true;
  }
  input_->frame(static_cast<float>(dt));
  // Not every window system reports a size change (full screen without a
  // window manager): the drawable is looked at every frame.
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  if (w != frame_.windowWidth || h != frame_.windowHeight) layout();
  // The bars outside the picture.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, frame_.windowWidth, frame_.windowHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  engine_->tick(static_cast<float>(dt));
  const auto t1 = Clock::now();
  if (keepPicture_) kept_ = readPicture();
  window_->swap();
  if (firstPresented_ < 0) firstPresented_ = secondsSinceProcessStart();
  const auto t2 = Clock::now();
  const double drawing = renderer_->secondsLastFrame() + overlay_->secondsLastFrame();
  logic_ = std::max(0.0, std::chrono::duration<double>(t1 - t0).count() - drawing);
  render_ = drawing + std::chrono::duration<double>(t2 - t1).count();
  elapsed_ += dt;
  if (engine_->quitRequested()) return false;
  if (shotRequested_ && engine_->get<Screen>().pendingScreenshots().empty()) return false;
  if (config_.seconds && elapsed_ + 1e-9 >= *config_.seconds) return false;
  return true;
}

Picture DesktopGame::framePicture(double dt) {
  keepPicture_ = true;
  kept_ = {};
  frame(dt);
  keepPicture_ = false;
  return std::move(kept_);
}

int DesktopGame::run() {
  // Vsync is only a request (Xvfb and some drivers ignore it): the loop also
  // waits out the rest of a display refresh so that it never spins a core
  // drawing frames nobody sees.
  int refresh = 60;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_->handle(), &mode) == 0 && mode.refresh_rate > 0) refresh = mode.refresh_rate;
  const double shortest = 1.0 / std::max(refresh, 30);
  for (;;) {
    const std::uint64_t began = SDL_GetPerformanceCounter();
    double dt = 0;
    if (config_.fixedDelta) {
      dt = *config_.fixedDelta;
    } else {
      const std::uint64_t now = SDL_GetPerformanceCounter();
      dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
      lastCounter_ = now;
      dt = std::clamp(dt, 0.0, kMaxFrame);
    }
    if (!frame(dt)) break;
    if (!config_.fixedDelta) {
      const double took =
          static_cast<double>(SDL_GetPerformanceCounter() - began) / static_cast<double>(SDL_GetPerformanceFrequency());
      if (took < shortest) SDL_Delay(static_cast<Uint32>((shortest - took) * 1000));
    }
  }
  if (config_.screenshot) {
    const auto& done = engine_->get<Screen>().capturedScreenshots();
    if (std::find(done.begin(), done.end(), *config_.screenshot) == done.end()) {
      logError("the screenshot " + *config_.screenshot + " was not written (the game ended before --at)");
      return 1;
    }
  }
  return 0;
}

}  // namespace qv
