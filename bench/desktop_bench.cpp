// Frames of the desktop front end on a busy highway: 800 x 480, hidden window,
// whatever OpenGL the display offers (Mesa's llvmpipe under Xvfb here). Run
// it under a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/qv_bench --benchmark_filter=Desktop
#ifdef QV_HAVE_DESKTOP

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <functional>
#include <string>

#include "content/content.h"
#include "desktop/desktop_game.h"
#include "desktop/gl_renderer.h"
#include "desktop/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture_library.h"

namespace {

// Layer 5 keeps the interface apart from the road: the main camera masks this layer's bit (1 << 5
// = 32) out, and the second camera draws nothing else. An object meant for the overlay has to be
// put on it with setLayer.
constexpr int kUi = 5;

// The kernel gives VmRSS in kB; stod skips the padding before the number and stops at the unit, so
// a line with 204800 kB yields 200. The result is 0 where the file cannot be opened or has no such
// line.
double residentMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// CPU seconds of every thread of the process so far, the rasteriser's
// included: steadier than frames per second on a loaded machine.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

// Stands in for the run's moving parts: the road scrolls, traffic drives
// towards the camera and wraps, coins spin.
class BusyRoad : public qv::Behaviour<BusyRoad> {
 public:
  void update() override {
    auto& e = gameObject().engine();
    const float dt = e.time().deltaTime;
    offset_ += dt * 2;
    // The objects are looked up by name on each update, so a missing road is skipped, but one that
    // is found must carry a Renderer.
    if (auto* road = e.find("Road")) road->getComponent<qv::Renderer>()->material().setMainTextureOffset({0, offset_});
    spin_ += dt * 180;
    e.forEachObject([&](qv::GameObject& o) {
      if (o.compareTag("Traffic")) {
        qv::Vec3 p = o.transform().localPosition();
        p.z -= dt * 30;
        // Adding 400 rather than setting a fixed position keeps the overshoot: a car at -20.5 goes
        // to 379.5. The 40 cars start 10 units apart, so they fill exactly 400 units and the gaps
        // survive the wrap.
        if (p.z < -20) p.z += 400;
        o.transform().setLocalPosition(p);
      } else if (o.compareTag("Coin")) {
        // The angle is set from the running total, not added to the coin's own rotation, so all
        // coins turn in step. The 90 degrees about z stand the flat cylinder on its edge.
        o.transform().setLocalRotation(qv::Quat::euler(0, spin_, 90));
      }
    });
    if (auto* t = e.find("Distance"))
      t->getComponent<qv::TextMesh>()->text = std::to_string(static_cast<int>(offset_ * 100)) + " m";
  }

 private:
  float offset_ = 0, spin_ = 0;
};

void busyHighway(qv::Engine& e) {
  auto& lib = e.get<qv::TextureLibrary>();
  lib.add("road", 128, 128, [](int x, int y) {
    // Two stripes, each 4 texels wide, are painted for the first 32 of every 64 rows: at x = 41, y
    // = 70 is white (70 % 64 = 6) and y = 100 is grey (36).
    const bool line = ((x >= 40 && x < 44) || (x >= 84 && x < 88)) && (y % 64) < 32;
    return line ? qv::Color::white() : qv::Color::rgb8(0x3a3a40);
  });
  auto& camObj = e.createObject("Main Camera");
  camObj.setTag("MainCamera");
  camObj.transform().setLocalPosition({0, 6, -12});
  camObj.transform().setLocalRotation(qv::Quat::euler(15, 0, 0));
  auto& cam = camObj.addComponent<qv::Camera>();
  cam.clearFlags = qv::CameraClear::SolidColor;
  cam.backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  // The furthest tree stands at z 474, which is 486 units ahead of the camera, so the whole scene
  // stays inside the far plane.
  cam.farClipPlane = 500;
  cam.cullingMask = ~(1u << kUi);
  auto& road = e.createObject("Road");
  road.transform().setLocalPosition({0, 0, 200});
  road.addComponent<qv::Renderer>(qv::Mesh::box({14, 0.2f, 460}), qv::Material("road", qv::Color::white(), "road"))
      .material()
      .setTextureScale(qv::Material::kMainTex, {1, 40});
  const qv::Color paints[] = {
      {0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.8f, 1}, {0.9f, 0.8f, 0.1f, 1}, {0.9f, 0.9f, 0.9f, 1}};
  // Returns the object so that the caller can tag it. The player's car is left untagged, which
  // keeps BusyRoad from driving it along with the traffic.
  auto car = [&](const char* name, qv::Vec3 at, qv::Color paint) -> qv::GameObject& {
    auto& o = e.createObject(name);
    o.transform().setLocalPosition(at);
    std::vector<qv::MeshPart> parts = {
        {qv::MeshShape::Box, {0, 0.6f, 0}, {2, 0.8f, 4}, paint, {}},
        {qv::MeshShape::Box, {0, 1.3f, -0.3f}, {1.6f, 0.6f, 2}, {0.2f, 0.2f, 0.25f, 1}, {}}};
    // Four wheels, one for each pairing of side and axle, turned 90 degrees about z so that the
    // cylinders lie across the car.
    for (float x : {-1.0f, 1.0f})
      for (float z : {-1.3f, 1.3f})
        parts.push_back({qv::MeshShape::Cylinder,
                         {x, 0.35f, z},
                         {0.7f, 0.3f, 0.7f},
                         {0.05f, 0.05f, 0.05f, 1},
                         qv::Quat::euler(0, 0, 90)});
    o.addComponent<qv::Renderer>(qv::Mesh::model("car", parts));
    return o;
  };
  car("Player", {0, 0.1f, 4}, paints[0]);
  // i % 3 - 1 runs through -1, 0 and 1, giving lanes at x -4.2, 0 and 4.2. Car 4, for example, is
  // in the middle lane at z 60 with the first paint.
  for (int i = 0; i < 40; ++i)
    car("Traffic", {static_cast<float>(i % 3 - 1) * 4.2f, 0.1f, 20.0f + i * 10.0f}, paints[i % 4]).setTag("Traffic");
  for (int i = 0; i < 60; ++i) {
    auto& c = e.createObject("Coin");
    c.setTag("Coin");
    c.transform().setLocalPosition({static_cast<float>(i % 3 - 1) * 4.2f, 1, 15.0f + i * 6.0f});
    c.addComponent<qv::Renderer>(qv::Mesh::cylinder(1, 0.15f), qv::Material("coin", {1, 0.8f, 0.1f, 1}));
  }
  for (int i = 0; i < 80; ++i) {
    auto& t = e.createObject("Tree");
    // Odd trees go to the right and even ones to the left, with i % 5 staggering their distance
    // from the road: tree 7 stands at x 12, z 42.
    t.transform().setLocalPosition({(i % 2 ? 1.0f : -1.0f) * (10.0f + i % 5), 0, static_cast<float>(i) * 6.0f});
    t.addComponent<qv::Renderer>(
        qv::Mesh::model("tree", {{qv::MeshShape::Cylinder, {0, 1, 0}, {0.5f, 2, 0.5f}, {0.4f, 0.25f, 0.1f, 1}, {}},
                                 {qv::MeshShape::Sphere, {0, 3, 0}, {2.5f, 2.5f, 2.5f}, {0.15f, 0.5f, 0.2f, 1}, {}}}));
  }
  auto& flame = e.createObject("Flame");
  flame.transform().setLocalPosition({0, 0.6f, 1.8f});
  flame.transform().setLocalRotation(qv::Quat::euler(0, 180, 0));
  auto& ps = flame.addComponent<qv::ParticleSystem>();
  // At 120 particles a second, each living 0.4 s, about 48 are alive once the flame has settled.
  ps.emissionRate = 120;
  ps.startLifetime = 0.4f;
  ps.startColor = {1, 0.5f, 0.1f, 1};
  ps.startSize = 0.6f;
  auto& uiObj = e.createObject("UICamera");
  uiObj.transform().setLocalPosition({100, 0, 0});
  auto& ui = uiObj.addComponent<qv::Camera>();
  ui.orthographic = true;
  ui.depth = 1;
  // Clearing depth alone keeps the road's colours in the frame and lets the interface be drawn
  // over them.
  ui.clearFlags = qv::CameraClear::Depth;
  ui.cullingMask = 1u << kUi;
  for (int i = 0; i < 4; ++i) {
    auto& b = e.createObject("Button");
    b.setLayer(kUi);
    b.transform().setLocalPosition({93.0f + i * 4.5f, -4, 5});
    b.addComponent<qv::Renderer>(qv::Mesh::quad({1.5f, 1.5f}), qv::Material("button", {0.2f, 0.6f, 0.9f, 1}));
  }
  auto& d = e.createObject("Distance");
  d.setLayer(kUi);
  d.transform().setLocalPosition({100, 4, 5});
  d.addComponent<qv::TextMesh>("0 m").anchor = qv::TextAnchor::MiddleCenter;
  e.createObject("Driver").addComponent<BusyRoad>();
}

// Frames of one scene in a hidden 800 x 480 window, after a second of warm-up;
// the game's own time runs on at 1/60 s a frame.
void measureFrames(benchmark::State& state, std::function<void(qv::Engine&)> content, const char* scene) {
  std::string why;
  if (!qv::SdlWindow::displayAvailable(&why)) {
    state.SkipWithError(("no display: " + why + " (run under xvfb-run -a)").c_str());
    return;
  }
  qv::resetProcessState();
  qv::DesktopConfig c;
  c.window.hidden = true;
  // Waiting for the display's refresh would put a floor under the frame time and hide the real
  // cost.
  c.window.vsync = false;
  c.audio = false;
  // A fixed step makes the scene advance equally per frame however long a frame takes, so a slow
  // machine draws the same moments as a fast one.
  c.fixedDelta = 1.0 / 60.0;
  c.scene = scene;
  qv::DesktopHooks hooks;
  hooks.content = std::move(content);
  qv::DesktopGame game(std::move(c), std::move(hooks));
  if (!game.open(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (int i = 0; i < 60; ++i) game.frame(1.0 / 60.0);
  double logic = 0, render = 0, scene_ = 0;
  // Read after the warm-up, so that loading and the first frames are not charged to the measured
  // ones.
  const double cpuBefore = processCpuSeconds();
  for (auto _ : state) {
    game.frame(1.0 / 60.0);
    // These getters describe the latest frame only, so they are summed inside the loop and
    // averaged afterwards.
    logic += game.lastLogicSeconds();
    render += game.lastRenderSeconds();
    scene_ += game.renderer().secondsLastFrame();
  }
  const double cpu = processCpuSeconds() - cpuBefore;
  const double n = static_cast<double>(state.iterations());
  // This can exceed the wall time of a frame: four threads busy for 5 ms each count as 20 ms.
  state.counters["all_threads_cpu_ms"] = cpu / n * 1000;
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["logic_ms"] = logic / n * 1000;
  state.counters["render_ms"] = render / n * 1000;
  state.counters["scene_pass_ms"] = scene_ / n * 1000;
  // Draws and triangles are those of the final frame, not averages like the times above.
  state.counters["draws"] = static_cast<double>(game.renderer().drawCallsLastFrame());
  state.counters["triangles"] = static_cast<double>(game.renderer().trianglesLastFrame());
  state.counters["rss_MB"] = residentMegabytes();
  qv::resetProcessState();
}

void BM_DesktopBusyHighwayFrame(benchmark::State& state) {
  measureFrames(
      state, [](qv::Engine& e) { e.scenes().add("busy", busyHighway); }, "busy");
}
// 300 frames: five seconds of the run, before a driver who does not steer
// meets the traffic.
BENCHMARK(BM_DesktopBusyHighwayFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

// The game's own scenes, as the content builds them.
void BM_DesktopGameSceneFrame(benchmark::State& state, const char* scene) {
  // The scene argument has to be a name that registerContent registers.
  measureFrames(
      state, [](qv::Engine& e) { registerContent(e); }, scene);
}
BENCHMARK_CAPTURE(BM_DesktopGameSceneFrame, highway, "highWayGameplay")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_DesktopGameSceneFrame, city, "cityGameplay")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

}  // namespace

#endif
