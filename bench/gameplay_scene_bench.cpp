// Cost of the gameplay scenes as content: building one (every "PlayAgain"
// rebuilds it), and a minute of driving with coins, power-ups and scenery
// spawning and the visibility pass removing what falls behind. Traffic is left
// out of the minute so that no crash cuts it short.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "content/content.h"
#include "content/content_kit.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/render/visibility_system.h"
#include "run/game_play_controller.h"

namespace {

struct Game {
  explicit Game(int scene) {
    qv::resetProcessState();
    engine = std::make_unique<qv::Engine>();
    engine->set<qv::Random>(std::make_unique<qv::Random>(1));
    qv::installPresentationSystems(*engine);
    registerContent(*engine);
    engine->start(scene);
  }
  ~Game() {
    engine.reset();
    qv::resetProcessState();
  }
  std::unique_ptr<qv::Engine> engine;
};

void BM_GameplaySceneLoad(benchmark::State& state) {
  auto previous = qv::setLogSink([](qv::LogLevel, std::string_view) {});
  Game g(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    g.engine->loadScene(static_cast<int>(state.range(0)));
    g.engine->tick(1.0f / 60);  // the load happens at the end of the frame
  }
  state.counters["liveObjects"] = static_cast<double>(g.engine->liveObjectCount());
  qv::setLogSink(previous);
}
BENCHMARK(BM_GameplaySceneLoad)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Drawing every texture of the content, which each start of the game pays
// before its first frame.
void BM_ContentTextures(benchmark::State& state) {
  qv::Engine engine;
  auto& lib = engine.get<qv::TextureLibrary>();
  for (auto _ : state) {
    lib.remove(content::tex::kAsphalt);  // the mark that they are drawn
    content::registerTextures(engine);
  }
  std::size_t bytes = 0;
  for (const auto& [name, t] : lib.all()) bytes += t.pixels.size();
  state.counters["textureBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ContentTextures)->Unit(benchmark::kMillisecond);

void BM_GameplayMinuteOfDriving(benchmark::State& state) {
  auto previous = qv::setLogSink([](qv::LogLevel, std::string_view) {});
  std::size_t peak = 0;
  std::optional<Game> g;
  for (auto _ : state) {
    state.PauseTiming();
    g.reset();
    g.emplace(static_cast<int>(state.range(0)));
    g->engine->findObjectOfType<GamePlayController>()->trafficCars.clear();
    auto& input = g->engine->get<qv::Input>();
    state.ResumeTiming();
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (frame % 30 == 0) input.setAcceleration({0.8f * std::sin(static_cast<float>(frame) / 90), 0, -1});
      g->engine->tick(1.0f / 60);
      peak = std::max(peak, g->engine->liveObjectCount());
    }
  }
  g.reset();
  state.counters["peakLiveObjects"] = static_cast<double>(peak);
  state.counters["gameSecondsPerSecond"] =
      benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  qv::setLogSink(previous);
}
BENCHMARK(BM_GameplayMinuteOfDriving)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
