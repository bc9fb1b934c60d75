// Cost of one frame's tween step with many tweens running (menus run a handful;
// this shows the headroom).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/tweens/tween_system.h"

// Times whole engine ticks of 1/60 s while range(0) objects are tweened: odd indexes run an eased
// move, even ones a value tween with a callback. When no tween is left, a new batch is started
// outside the timing.
static void BM_TweenFrame(benchmark::State& s) {
  qv::Engine e;
  e.scenes().add("S", [](qv::Engine&) {});
  e.start("S");
  auto& tweens = e.get<qv::TweenSystem>();
  std::vector<qv::GameObject*> objects;
  for (int i = 0; i < s.range(0); ++i) objects.push_back(&e.createObject("o"));
  float sink = 0;
  for (auto _ : s) {
    // Tweens of one second last about 60 ticks, so the refill comes round only that often.
    if (tweens.count() == 0) {
      s.PauseTiming();
      for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i % 2)
          tweens.moveTo(*objects[i], {1, 2, 3}, 1).ease(qv::Ease::EaseInOutBack);
        else
          tweens.valueTo(*objects[i], 0, 1, 1).onUpdate([&sink](float v) { sink += v; });
      }
      s.ResumeTiming();
    }
    e.tick(1.0f / 60);
  }
  benchmark::DoNotOptimize(sink);
  s.SetItemsProcessed(s.iterations() * s.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(10)->Arg(1000);
