// Cost of the settings store as the game uses it: a read per frame is fine, a write
// (committed and synced at once) belongs to moments like the end of a run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/services/sqlite_settings.h"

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

// Fills p50 and p99 of the iterations' times (in microseconds) as counters.
void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

// One write as the game makes it (committed and synced before it returns), timed one by one:
// the tail matters more than the mean, since a write happens on the frame that banks the coins.
void timeEachWrite(benchmark::State& state, qv::SqliteSettings& store) {
  std::vector<double> micros;
  micros.reserve(100000);
  int n = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.setInt("TotalCoins", ++n);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    micros.push_back(s * 1e6);
  }
  reportPercentiles(state, micros);
}

void BM_SettingsWriteLatency(benchmark::State& state) {
  BenchDir dir;
  auto store = qv::SqliteSettings::open(dir.path(), {});
  timeEachWrite(state, *store);
}
BENCHMARK(BM_SettingsWriteLatency)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// A write on a frame while another program holds the file's write lock, beside the same write
// on a free file in the same loop: a locked file must not cost the frame more than a free one
// (the change waits in memory and goes to the file later).
void BM_SettingsWriteLatencyWhileLocked(benchmark::State& state) {
  const bool locked = state.range(0) == 1;
  state.SetLabel(locked ? "locked by another program" : "free");
  BenchDir dir;
  auto store = qv::SqliteSettings::open(dir.path(), {});
  store->setInt("TotalCoins", 0);
  sqlite3* other = nullptr;
  if (locked) {
    sqlite3_open((dir.path() / qv::SqliteSettings::kFileName).c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  timeEachWrite(state, *store);
  if (other) {
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
}
BENCHMARK(BM_SettingsWriteLatencyWhileLocked)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

// The same write on a bare connection under other journal and sync settings, for what the
// store's choice (write-ahead log, synced at every commit) costs against the others.
void BM_SqliteWriteLatencyByMode(benchmark::State& state) {
  static constexpr const char* kModes[][2] = {{"WAL", "FULL"}, {"WAL", "NORMAL"}, {"DELETE", "FULL"}};
  const auto& [journal, sync] = kModes[state.range(0)];
  state.SetLabel(std::string(journal) + "/" + sync);
  BenchDir dir;
  fs::create_directories(dir.path());
  sqlite3* db = nullptr;
  sqlite3_open((dir.path() / "bare.db").c_str(), &db);
  const std::string setup = std::string("PRAGMA journal_mode=") + journal + "; PRAGMA synchronous=" + sync +
                            "; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)"
                            " WITHOUT ROWID;";
  sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO settings VALUES('TotalCoins', 'int', ?1) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &put, nullptr);
  std::vector<double> micros;
  micros.reserve(100000);
  int n = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_bind_int(put, 1, ++n);
    sqlite3_step(put);
    sqlite3_reset(put);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    micros.push_back(s * 1e6);
  }
  reportPercentiles(state, micros);
  sqlite3_finalize(put);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteWriteLatencyByMode)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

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
