// Cost of the visibility pass with a busy road: renderers spread along z, two
// cameras (the chase camera and a UI camera on its own layer).
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/visibility_system.h"

// Builds a scene of n boxes once, then times repeated visibility updates over it. Nothing moves
// between iterations, so each update works on the same scene. The cameras' masks are complements:
// the main one takes every layer but 5, the UI one layer 5 alone.
static void BM_VisibilityPass(benchmark::State& state) {
  qv::Engine e;
  qv::installPresentationSystems(e);
  auto& camObj = e.createObject("Main Camera");
  camObj.setTag("MainCamera");
  auto& cam = camObj.addComponent<qv::Camera>();
  cam.cullingMask = ~(1u << 5);
  camObj.transform().setPosition({0, 6, -12});
  camObj.transform().setEulerAngles({15, 0, 0});
  auto& ui = e.createObject("UICamera").addComponent<qv::Camera>();
  ui.orthographic = true;
  ui.cullingMask = 1u << 5;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& o = e.createObject("r");
    // x cycles through seven lanes from -9 to 9, and z runs from -200 to just short of 1300
    // whatever n is. A larger n packs the same road more densely: 500 boxes stand 3 apart.
    o.transform().setPosition({static_cast<float>(i % 7 - 3) * 3, 0, static_cast<float>(i) * 1500.0f / n - 200});
    o.transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    o.addComponent<qv::Renderer>(qv::Mesh::box({2, 1.5f, 4}));
  }
  auto& vis = e.get<qv::VisibilitySystem>();
  for (auto _ : state) {
    vis.updateVisibility();
    benchmark::DoNotOptimize(vis.visibleLastFrame());
  }
  state.counters["visible"] = static_cast<double>(vis.visibleLastFrame());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VisibilityPass)->Arg(100)->Arg(500)->Arg(2000);
