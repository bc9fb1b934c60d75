// Set-up and the frame of the browser game. The engine ticks once per
// animation frame, as the window game ticks once per display refresh; the
// page's events arrive between frames and queue in the engine's input.
#include "web/web_game.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "ads/sdk/ad_settings.h"
#include "ads/sdk/vantor_ads_sdk.h"
#include "app/game_inspection.h"
#include "content/content.h"
#include "desktop/gl_front_end.h"
#include "desktop/gl_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/services/analytics.h"
#include "platform/services/desktop_host_activity.h"
#include "platform/sound/audio_system.h"
#include "web/browser_input.h"
#include "web/web_audio_backend.h"
#include "web/web_services.h"

namespace qv {

namespace {
// A page whose main pointer is a mouse or a trackpad, or that has no touch at
// all, is on a computer, which has keys: the game names them, as in the
// window. A phone's pointer is a finger.
EM_JS(int, qvHasKeys, (), {
  if (!window.matchMedia) return 1;
  if (window.matchMedia('(pointer: fine)').matches) return 1;
  return (navigator.maxTouchPoints || 0) == 0 && !window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
});

// As in the window game: a stall counts as this long, so the game does not jump.
constexpr double kMaxFrame = 0.1;
constexpr const char* kCanvas = "#canvas";
}  // namespace

WebGame::WebGame(WebConfig config) : config_(std::move(config)) {}

WebGame::~WebGame() {
  // The engine's objects hold GL names: the engine goes before the resources,
  // and both before the context.
  inspection_.reset();
  pointers_.reset();
  engine_.reset();
  resources_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebGame::open(std::string& error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_FALSE;
  context_ = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context_ <= 0) {
    error = "This browser offers no WebGL 2, which the game needs to draw.";
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  try {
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
  e.get<AudioSystem>().setBackend(std::make_unique<WebAudioBackend>());
  const std::filesystem::path dir = config_.persistentStorage ? kWebDataDir : "/tmp/quorvane";
  Screen& screen = e.get<Screen>();
  screen.setDataFolder(dir);
  // The page decides the canvas's size; a request for another is only noted.
  screen.onResolutionRequest = [](const ResolutionRequest& r) {
    logInfo("screen: the browser keeps its size (asked for " + std::to_string(r.width) + "x" +
            std::to_string(r.height) + ")");
  };
  overlay_->overlayView = [this]() -> OverlayView* { return overlayView(); };
  e.get<Input>().setHasKeyboard(qvHasKeys() != 0);
  pointers_ = std::make_unique<PointerRoutes>(e.get<Input>());
  pointers_->overlayView = [this] { return overlayView(); };
  pointers_->leaderboardsShown = [this] { return overlay_->leaderboardsShown(); };
  pointers_->hideLeaderboards = [this] { overlay_->hideLeaderboards(); };

  e.set<SettingsStore>(openWebSettings(config_.persistentStorage));
  e.set<Random>(std::make_unique<Random>(config_.seed));
  e.set<UrlOpener>(std::make_unique<WebUrlOpener>());
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  e.set<Analytics>(std::make_unique<JsonlAnalytics>(dir));
  host_ = installHostWithLeaderboards(e, *overlay_, dir);
  if (!config_.adServer.empty()) {
    std::string why;
    if (!setAdServerBase(config_.adServer, &why)) logWarning("ads: the ad server address is not usable: " + why);
  }
  inspection_ = std::make_unique<GameInspection>(host_);
  ::registerContent(e);
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  layout(w, h);
  return startFirstScene(e, config_.scene, error);
}

void WebGame::layout(int width, int height) {
  layoutPicture(*engine_, frame_, width, height, Screen::kDefaultWidth, Screen::kDefaultHeight);
}

OverlayView* WebGame::overlayView() {
  if (!engine_) return nullptr;
  auto* v = dynamic_cast<OverlayView*>(engine_->find<VantorAdsSdk>());
  const bool covered = v && v->overlayCoversAll();
  // A view that comes up over everything takes what was held, as on a phone.
  if (covered && !covered_) releaseAll();
  covered_ = covered;
  return v;
}

void WebGame::releaseAll() {
  if (engine_) engine_->get<Input>().releaseAll();
  if (pointers_) pointers_->clear();
  keys_.reset();
  left_[0] = left_[1] = right_[0] = right_[1] = false;
}

void WebGame::setHidden(bool hidden) {
  if (hidden == paused_) return;
  paused_ = hidden;
  WebAudioBackend::pauseAll(hidden);
  if (hidden) {
    releaseAll();
    // A hidden page may be closed without another word: store what there is.
    requestDataSync();
  }
}

void WebGame::pointer(PointerPhase phase, int id, float x, float y) {
  if (!engine_ || paused_) return;
  pointers_->handle(phase, id, topLeft(x, y), frame_.box.toBottomLeft(x, y));
}

void WebGame::key(std::string_view code, bool down) {
  if (!engine_ || paused_) return;
  const std::string_view name = keyNameForCode(code);
  if (name.empty()) return;
  if (OverlayView* v = overlayView(); v && v->overlayCoversAll()) {
    if (name == "Escape") v->overlayKey(name, down);
    return;
  }
  if (name == "Escape" && overlay_->leaderboardsShown()) {
    if (!down) overlay_->hideLeaderboards();
    return;
  }
  if (code == "ArrowLeft") left_[0] = down;
  if (code == "KeyA") left_[1] = down;
  if (code == "ArrowRight") right_[0] = down;
  if (code == "KeyD") right_[1] = down;
  Input& in = engine_->get<Input>();
  if (down)
    in.keyDown(name);
  else
    in.keyUp(name);
}

void WebGame::motion(Vec3 includingGravity) {
  motion_ = includingGravity;
  motionSeen_ = true;
}

void WebGame::frame(double dtMs) {
  if (!engine_ || paused_) return;
  double dt = config_.fixedDelta ? *config_.fixedDelta : std::clamp(dtMs / 1000.0, 0.0, kMaxFrame);
  if (config_.screenshot && !shotRequested_ && elapsed_ + dt + 1e-9 >= config_.screenshotAt) {
    engine_->get<Screen>().captureScreenshot(*config_.screenshot);
    shotRequested_ = true;
  }
  overlayView();
  Input& in = engine_->get<Input>();
  // A phone's sensor wins over the keys once it has said anything.
  keys_.setLeft(left_[0] || left_[1]);
  keys_.setRight(right_[0] || right_[1]);
  const float ramp = keys_.advance(static_cast<float>(dt));
  const Vec3 g = motionSeen_ ? motionToAcceleration(motion_, screenAngle_) : tiltToAcceleration(ramp);
  if (!fed_ || g.x != lastFed_.x || g.y != lastFed_.y || g.z != lastFed_.z) in.setAcceleration(g);
  fed_ = true;
  lastFed_ = g;

  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  if (w != frame_.windowWidth || h != frame_.windowHeight) layout(w, h);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, frame_.windowWidth, frame_.windowHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  engine_->tick(static_cast<float>(dt));
  elapsed_ += dt;
  ++frames_;
}

}  // namespace qv
