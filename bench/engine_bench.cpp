// The engine core's frame cost and object churn: a frame of 1,000 live objects with
// three components each, instantiate-then-remove of template copies, and an event raise.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace {

// Three small components of the kind the run has: one moves its object every frame,
// one counts physics steps, one reads the position after all updates.
class Mover : public qv::Behaviour<Mover> {
 public:
  void update() override { transform().translate({0, 0, 0.01f}); }
};
class Stepper : public qv::Behaviour<Stepper> {
 public:
  int steps = 0;
  void fixedUpdate() override { ++steps; }
};
class Follower : public qv::Behaviour<Follower> {
 public:
  float z = 0;
  void lateUpdate() override { z = transform().position().z; }
};

constexpr float kFrame = 1.0f / 60;

void BM_EmptyFrame(benchmark::State& state) {
  qv::Engine engine;
  for (auto _ : state) engine.tick(kFrame);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameLiveObjects(benchmark::State& state) {
  qv::Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    qv::GameObject& o = engine.createObject("obj" + std::to_string(i));
    o.addComponent<Mover>();
    o.addComponent<Stepper>();
    o.addComponent<Follower>();
  }
  engine.tick(kFrame);  // starts
  for (auto _ : state) engine.tick(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
}
// Five repetitions so the report carries the median frame; the cost per object
// (items per second) at 100,000 shows whether the frame stays linear in size.
BENCHMARK(BM_FrameLiveObjects)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Each iteration copies a two-object template `batch` times and removes every copy
// in the same frame: the churn of coins and traffic on a busy road.
void BM_InstantiateRemoveChurn(benchmark::State& state) {
  qv::Engine engine;
  qv::GameObject& tpl = engine.createTemplate("coin");
  tpl.addComponent<Mover>();
  tpl.addComponent<Follower>();
  qv::GameObject& child = engine.createTemplate("spark");
  child.transform().setParent(&tpl.transform());
  child.addComponent<Stepper>();
  const auto batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) engine.destroy(engine.instantiate(tpl));
    engine.tick(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * batch);
  state.counters["live_after"] = static_cast<double>(engine.liveObjectCount());
}
BENCHMARK(BM_InstantiateRemoveChurn)->Arg(100)->Arg(1000);

// The end of a run reaches its subscribers (the controller, the controls, the road
// blocks, every coin) through one event of bound handlers.
struct Subscriber : qv::Object {
  long heard = 0;
  void hear(qv::Object*, const void*) { ++heard; }
};

void BM_EventRaise(benchmark::State& state) {
  std::vector<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
  qv::Event<qv::Object*, const void*> ended;
  for (Subscriber& s : subscribers) ended.bind<&Subscriber::hear>(s);
  for (auto _ : state) ended.raise(nullptr, nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(8)->Arg(64);

}  // namespace
