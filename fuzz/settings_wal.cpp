// Any bytes where the settings database and its write-ahead log should be: opening never
// crashes; a pair that cannot be trusted is moved aside exactly as it was found (the log not
// folded into the file, not deleted), with one warning; the store then keeps what the game
// writes. The input is the file's length in two bytes (big-endian), the file, then the log.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/core/log.h"
#include "platform/services/sqlite_settings.h"
#include "work_dir.h"

namespace {

namespace fs = std::filesystem;

const qvfuzz::WorkDir& workDir() {
  static const qvfuzz::WorkDir dir("settings-wal");
  return dir;
}

std::optional<std::string> bytesOf(const fs::path& p) {
  std::error_code ec;
  if (!fs::exists(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t mainSize = std::min<std::size_t>(size - 2, std::size_t{data[0]} << 8 | data[1]);
  const std::string file(reinterpret_cast<const char*>(data) + 2, mainSize);
  const std::string log(reinterpret_cast<const char*>(data) + 2 + mainSize, size - 2 - mainSize);

  workDir().clear();
  const fs::path& dir = workDir().path();
  const fs::path path = dir / qv::SqliteSettings::kFileName;
  std::ofstream(path, std::ios::binary) << file;
  std::ofstream(path.string() + "-wal", std::ios::binary) << log;

  std::vector<std::string> warnings;
  qv::setLogSink([&](qv::LogLevel level, std::string_view line) {
    if (level != qv::LogLevel::Info) warnings.emplace_back(line);
  });
  {
    auto store = qv::SqliteSettings::open(dir, {});
    QV_FUZZ_CHECK(warnings.size() <= 1);
    QV_FUZZ_CHECK(!store->inMemory());
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
        aside.push_back(e.path());
    }
    if (warnings.empty()) {
      QV_FUZZ_CHECK(aside.empty());
    } else {
      QV_FUZZ_CHECK(aside.size() == 1);
      QV_FUZZ_CHECK(bytesOf(aside[0]) == file);
      QV_FUZZ_CHECK(bytesOf(aside[0].string() + "-wal") == log);
      QV_FUZZ_CHECK(warnings[0].find('\n') == std::string::npos);
    }
    warnings.clear();
    store->setInt("TotalCoins", 1234);
    store->transact([&] { store->setInt("TotalCoins", store->getInt("TotalCoins") + 1); });
    QV_FUZZ_CHECK(store->getInt("TotalCoins") == 1235);
  }
  {
    auto store = qv::SqliteSettings::open(dir, {});
    QV_FUZZ_CHECK(store->getInt("TotalCoins") == 1235);
  }
  QV_FUZZ_CHECK(warnings.empty());
  qv::setLogSink({});
  return 0;
}
