// Stored settings on SQLite: one row per key with the value's type beside it, every
// write committed at once, and a damaged file moved aside instead of crashing the game.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class SqliteSettings final : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  struct Options {
    // How long a file locked by another process is waited for. A file still locked
    // after that is left alone (it is healthy) and the session keeps its settings in memory.
    std::chrono::milliseconds busyTimeout{5000};
  };

  // Opens dataDir/settings.db, creating the folder and the file when missing. Never
  // throws: a file that cannot be used is moved aside (its readable values carried
  // over when it was merely read-only) and a fresh one started; when no file can be
  // used at all the store lives in memory. Either way exactly one warning is logged.
  static std::unique_ptr<SqliteSettings> open(const std::filesystem::path& dataDir, const Options& options);
  static std::unique_ptr<SqliteSettings> openInMemory();

  ~SqliteSettings() override;
  SqliteSettings(const SqliteSettings&) = delete;
  SqliteSettings& operator=(const SqliteSettings&) = delete;

  // The database file in use; empty when the store lives in memory.
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  [[nodiscard]] bool inMemory() const { return file_.empty(); }

  [[nodiscard]] int getInt(std::string_view key, int def = 0) const override;
  [[nodiscard]] float getFloat(std::string_view key, float def = 0) const override;
  [[nodiscard]] std::string getString(std::string_view key, std::string_view def = {}) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  [[nodiscard]] bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  [[nodiscard]] std::map<std::string, SettingValue> all() const override;

 private:
  // Takes ownership of an open connection whose schema is in place.
  SqliteSettings(sqlite3* db, std::filesystem::path file);
  // Compiles the cached statements; returns the SQLite error text, empty on success.
  std::string prepare();
  void importValues(const std::map<std::string, SettingValue>& values);
  void write(sqlite3_stmt* stmt, std::string_view key, std::string_view what);
  void reportFailure(std::string_view what, std::string_view key) const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
};

}  // namespace qv
