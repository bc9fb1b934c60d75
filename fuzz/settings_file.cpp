// Any bytes where the settings database should be: opening never crashes; a file that
// cannot be trusted is moved aside untouched, with exactly one warning, and a fresh store
// started in its place; whatever was found, the store then keeps what the game writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/core/log.h"
#include "platform/services/sqlite_settings.h"
#include "work_dir.h"

namespace {

namespace fs = std::filesystem;

const qvfuzz::WorkDir& workDir() {
  static const qvfuzz::WorkDir dir("settings");
  return dir;
}

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> movedAside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      out.push_back(e.path());
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  workDir().clear();
  const fs::path& dir = workDir().path();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(dir / qv::SqliteSettings::kFileName, std::ios::binary) << bytes;

  std::vector<std::string> warnings;
  qv::setLogSink([&](qv::LogLevel level, std::string_view line) {
    if (level == qv::LogLevel::Info) return;
    warnings.emplace_back(line);
    std::fprintf(stderr, "settings warning: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  {
    auto store = qv::SqliteSettings::open(dir, {});
    QV_FUZZ_CHECK(warnings.size() <= 1);
    QV_FUZZ_CHECK(!store->inMemory());  // the folder is ours and writable
    const auto aside = movedAside(dir);
    if (warnings.empty()) {
      QV_FUZZ_CHECK(aside.empty());
    } else {
      // Replaced: the old bytes are kept as they were, and the new store holds at most
      // what could be carried over from them.
      QV_FUZZ_CHECK(aside.size() == 1 && readBytes(aside[0]) == bytes);
      QV_FUZZ_CHECK(store->all().empty() || warnings[0].find("carried over") != std::string::npos);
    }
    warnings.clear();

    (void)store->getInt("TotalCoins");
    (void)store->getString("CurDate3");
    (void)store->hasKey("PrivacyPolicyAccepted");
    (void)store->all();
    store->setInt("TotalCoins", 1234);
    store->setString("CurDate3", "-8585228512345678901");
    QV_FUZZ_CHECK(store->getInt("TotalCoins") == 1234);
    QV_FUZZ_CHECK(store->getString("CurDate3") == "-8585228512345678901");
  }
  {
    // The next start finds the file sound and the values in it.
    auto store = qv::SqliteSettings::open(dir, {});
    QV_FUZZ_CHECK(store->getInt("TotalCoins") == 1234);
    QV_FUZZ_CHECK(store->getString("CurDate3") == "-8585228512345678901");
  }
  QV_FUZZ_CHECK(warnings.empty());
  qv::setLogSink({});
  return 0;
}
