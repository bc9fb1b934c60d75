// The browser build's entry points. The page (quorvane.html) mounts the data
// folder, then calls qvStart; its event listeners call the others. The
// runner's state dump is handed out as JSON text, as the runner prints it.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "app/screen_point.h"
#include "app/state_dump.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/widget_system.h"
#include "web/web_game.h"

namespace {

std::unique_ptr<qv::WebGame> game;
double lastFrameMs = 0;
std::string lastText;

void onFrame() {
  const double now = emscripten_get_now();
  const double dt = lastFrameMs > 0 ? now - lastFrameMs : 1000.0 / 60;
  lastFrameMs = now;
  if (game) game->frame(dt);
}

const char* keep(std::string s) {
  lastText = std::move(s);
  return lastText.c_str();
}

std::string optionalText(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

extern "C" {

// Starts the game; empty text on success, else the reason it cannot run.
// seed < 0 takes a fresh one; dt <= 0 runs in real time; shotAt < 0 takes no picture.
EMSCRIPTEN_KEEPALIVE const char* qvStart(int persistent, const char* adServer, const char* scene, double seed,
                                         double dt, const char* shotPath, double shotAt) {
  qv::WebConfig c;
  c.persistentStorage = persistent != 0;
  c.adServer = optionalText(adServer);
  if (scene && *scene) c.scene = scene;
  c.seed = seed >= 0 ? static_cast<std::uint64_t>(seed) : static_cast<std::uint64_t>(emscripten_get_now() * 1000);
  if (dt > 0) c.fixedDelta = dt;
  if (shotPath && *shotPath && shotAt >= 0) {
    c.screenshot = shotPath;
    c.screenshotAt = shotAt;
  }
  qv::resetProcessState();
  game = std::make_unique<qv::WebGame>(std::move(c));
  std::string why;
  if (!game->open(why)) {
    game.reset();
    return keep(why.empty() ? "the game could not start" : why);
  }
  lastFrameMs = 0;
  emscripten_set_main_loop(onFrame, 0, false);
  return keep("");
}

// type: 0 down, 1 up, 2 move, 3 cancel; canvas pixels, origin top left.
EMSCRIPTEN_KEEPALIVE void qvPointer(int type, int id, float x, float y) {
  if (game) game->pointer(static_cast<qv::PointerPhase>(type), id, x, y);
}
EMSCRIPTEN_KEEPALIVE void qvKey(const char* code, int down) {
  if (game && code) game->key(code, down != 0);
}
EMSCRIPTEN_KEEPALIVE void qvMotion(float x, float y, float z) {
  if (game) game->motion({x, y, z});
}
EMSCRIPTEN_KEEPALIVE void qvOrientation(int angle) {
  if (game) game->orientation(angle);
}
EMSCRIPTEN_KEEPALIVE void qvHidden(int hidden) {
  if (game) game->setHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void qvLetGo() {
  if (game) game->releaseAll();
}

EMSCRIPTEN_KEEPALIVE const char* qvDump() {
  if (!game) return keep("null");
  nlohmann::json j = qv::stateSnapshot(game->engine(), game->gameSeconds());
  // What only the page knows: paused while hidden, the picture in the canvas.
  const qv::Letterbox& box = game->view();
  j["page"] = {{"paused", game->paused()}, {"view", {box.x, box.y, box.width, box.height}}};
  return keep(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Where a widget button or a pressable object shows, in canvas pixels with
// the origin at the top left, as "x,y"; empty when it is not on screen. Tests
// press what they mean by name, as the runner's `tap NAME` does.
EMSCRIPTEN_KEEPALIVE const char* qvPointOf(const char* name) {
  if (!game || !name) return keep("");
  qv::Engine& e = game->engine();
  std::optional<qv::Vec2> topLeft;
  if (const qv::Button* b = e.get<qv::WidgetSystem>().findButton(name)) {
    const qv::Rect r = b->hitRect();
    topLeft = qv::Vec2{r.x + r.width / 2, r.y + r.height / 2};
  } else if (auto p = qv::pixelOf(e, name)) {
    topLeft = qv::Vec2{p->x, static_cast<float>(game->view().height) - p->y};
  }
  if (!topLeft) return keep("");
  const qv::Letterbox& box = game->view();
  return keep(std::to_string(static_cast<float>(box.x) + topLeft->x) + "," +
              std::to_string(static_cast<float>(box.y) + topLeft->y));
}

}  // extern "C"

int main() {
  // The page starts the game once its data folder is in place.
  return 0;
}
