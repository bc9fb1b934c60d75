// Cost of the settings store as the game uses it: a read per frame is fine, a write
// (committed and synced at once) belongs to moments like the end of a run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/sqlite_settings.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() : path_(fs::temp_directory_path() / ("qv-bench-" + std::to_string(std::random_device{}()))) {}
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_SettingsGetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = qv::SqliteSettings::open(dir.path(), {});
  for (int i = 0; i < 20; ++i) store->setInt("key" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("key7"));
}
BENCHMARK(BM_SettingsGetInt);

void BM_SettingsSetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = qv::SqliteSettings::open(dir.path(), {});
  int n = 0;
  for (auto _ : state) store->setInt("TotalCoins", ++n);
}
BENCHMARK(BM_SettingsSetInt)->Unit(benchmark::kMicrosecond);

void BM_SettingsOpenExisting(benchmark::State& state) {
  BenchDir dir;
  {
    auto store = qv::SqliteSettings::open(dir.path(), {});
    for (int i = 0; i < 20; ++i) store->setInt("key" + std::to_string(i), i);
  }
  for (auto _ : state) benchmark::DoNotOptimize(qv::SqliteSettings::open(dir.path(), {}));
}
BENCHMARK(BM_SettingsOpenExisting)->Unit(benchmark::kMicrosecond);

}  // namespace
