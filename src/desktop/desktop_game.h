// The desktop game: a window, the OpenGL passes, the mixer, input, and the
// frame loop that ticks the engine in real time (or at a fixed step when a
// screenshot run must be reproducible).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/gl_resources.h"
#include "desktop/png_file.h"
#include "desktop/sdl_window.h"

namespace qv {

class Engine;
class GlRenderer;
class GlOverlay;
class SdlInput;
class MixerAudioBackend;
class MixerOpening;
class DesktopHostActivity;

struct DesktopConfig {
  WindowOptions window;
  int pictureWidth = 800;  // the game's aspect: the picture keeps width : height
  int pictureHeight = 480;
  std::optional<std::string> scene;  // else build index 0
  std::uint64_t seed = 0;
  std::filesystem::path dataDir;     // the host activity's file and the game's screenshots go here
  std::optional<double> fixedDelta;  // seconds per frame; else real time
  std::optional<double> seconds;     // stop after this much game time
  std::optional<std::string> screenshot;
  double screenshotAt = 0;  // seconds of game time
  bool audio = true;
};

struct DesktopHooks {
  // Registers the build's scenes.
  std::function<void(Engine&)> content;
  // Puts services in place (settings, clock, ...) before the content runs.
  std::function<void(Engine&)> configure;
};

class DesktopGame {
 public:
  DesktopGame(DesktopConfig config, DesktopHooks hooks);
  ~DesktopGame();
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  // Opens the window, sets up the engine and starts the first scene; an error
  // line on `err` and false when that fails.
  bool open(std::string& error);
  // Runs until the window is closed, the game quits, --seconds pass or the
  // screenshot is written; the program's exit status.
  int run();
  // One frame (events, tick, present) with dt real seconds; false once the
  // game should stop.
  bool frame(double dt);

  [[nodiscard]] Engine& engine() { return *engine_; }
  [[nodiscard]] SdlWindow& window() { return *window_; }
  [[nodiscard]] GlOverlay& overlay() { return *overlay_; }
  [[nodiscard]] SdlInput& input() { return *input_; }
  [[nodiscard]] const GlRenderer& renderer() const { return *renderer_; }
  [[nodiscard]] bool paused() const noexcept { return paused_; }
  [[nodiscard]] MixerAudioBackend* mixer() const noexcept { return mixer_; }
  // The stand-in of the host activity (null without a data folder).
  [[nodiscard]] DesktopHostActivity* host() const noexcept { return host_.get(); }
  // The picture as it stands in the back buffer (rows bottom up); only
  // meaningful between the drawing and the swap.
  [[nodiscard]] Picture readPicture() const;
  // Runs one frame of dt and returns its picture, read before the swap.
  Picture framePicture(double dt);
  // Seconds from the process's start (as the kernel counts it, so the loading
  // of the program is in) to the first presented frame; negative before it.
  [[nodiscard]] double firstFrameSeconds() const noexcept { return firstPresented_; }
  // Game seconds ticked so far (frames x their deltas).
  [[nodiscard]] double gameSeconds() const noexcept { return elapsed_; }
  // CPU seconds of the last frame spent in the engine's tick outside the
  // drawing, and in the drawing (scene and overlay passes).
  [[nodiscard]] double lastLogicSeconds() const noexcept { return logic_; }
  [[nodiscard]] double lastRenderSeconds() const noexcept { return render_; }

 private:
  void layout();
  void dispatch(const SDL_Event& e);
  void handleWindowEvent(const SDL_WindowEvent& e);
  void pauseForBackground(bool paused);
  void pressPause();

  DesktopConfig config_;
  DesktopHooks hooks_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GlResources> resources_;
  GlFrame frame_;
  GlRenderer* renderer_ = nullptr;
  GlOverlay* overlay_ = nullptr;
  std::unique_ptr<SdlInput> input_;
  MixerAudioBackend* mixer_ = nullptr;
  // A sound device that could not be opened: SDL's audio subsystem stays up
  // until the game closes (see open()).
  std::unique_ptr<MixerOpening> failedSound_;
  std::shared_ptr<DesktopHostActivity> host_;
  bool quit_ = false;
  bool paused_ = false;
  bool shotRequested_ = false;
  bool keepPicture_ = false;
  double firstPresented_ = -1;  // seconds from the process's start to the first swap
  Picture kept_;
  double elapsed_ = 0;
  double logic_ = 0, render_ = 0;
  std::uint64_t lastCounter_ = 0;
};

}  // namespace qv
