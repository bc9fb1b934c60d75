#include <benchmark/benchmark.h>
#include "platform/engine.h"
static void BM_Empty(benchmark::State& s) { qv::Engine e; for (auto _ : s) e.tick(1.0f/60); }
BENCHMARK(BM_Empty);
