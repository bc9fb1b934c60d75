// Stored settings on SQLite: one row per key with the value's type beside it, every
// write committed at once, and a damaged file moved aside instead of crashing the game.
// The values live in memory as well, so that a file that refuses a write (full disk, a lock
// held by another program) costs the frame nothing and loses nothing: the change waits in
// memory and is written back once the file takes it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/settings.h"
#include "platform/services/data_files.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class SqliteSettings final : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  struct Options {
    // How long a file locked by another process is waited for at the start and at the end
    // of the session (not a frame's time). During the session the store never waits: a
    // change the file refuses waits in memory instead.
    std::chrono::milliseconds busyTimeout{5000};
    // How often a file that refused a change is tried again.
    std::chrono::milliseconds retryEvery{1000};
    // One process per data folder writes the settings; a front end whose file system has no
    // locks (the browser's) turns this off.
    bool lockFolder = true;
  };

  // Opens dataDir/settings.db, creating the folder and the file when missing. Never
  // throws: a file that cannot be used is moved aside (its readable values carried over
  // when it was merely read-only) and a fresh one started; a healthy file that cannot be
  // written now (locked, full disk) is read and written back later; when no file can be
  // used at all, or another game process holds the folder, the store lives in memory.
  // Either way exactly one warning is logged.
  static std::unique_ptr<SqliteSettings> open(const std::filesystem::path& dataDir, const Options& options);
  static std::unique_ptr<SqliteSettings> openInMemory();

  // Writes back what the file has not taken yet (waiting up to the busy time-out for it).
  ~SqliteSettings() override;
  SqliteSettings(const SqliteSettings&) = delete;
  SqliteSettings& operator=(const SqliteSettings&) = delete;

  // The database file the session writes to; empty when the store lives in memory.
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  [[nodiscard]] bool inMemory() const { return file_.empty(); }
  // Changes that the file has not taken yet; they are written back when it does.
  [[nodiscard]] bool holding() const { return !unsaved_.empty() || unsavedClear_; }

  [[nodiscard]] int getInt(std::string_view key, int def = 0) const override;
  [[nodiscard]] float getFloat(std::string_view key, float def = 0) const override;
  [[nodiscard]] std::string getString(std::string_view key, std::string_view def = {}) const override;
  void setInt(std::string_view key, int value) override { change(key, SettingValue(value)); }
  void setFloat(std::string_view key, float value) override { change(key, SettingValue(value)); }
  void setString(std::string_view key, std::string_view value) override {
    change(key, SettingValue(std::string(value)));
  }
  [[nodiscard]] bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override { change(key, std::nullopt); }
  void deleteAll() override;
  [[nodiscard]] std::map<std::string, SettingValue> all() const override;
  // One BEGIN IMMEDIATE transaction: the file's write lock is taken first and the values are
  // read afresh under it, so a read-modify-write inside cannot lose a change made by anyone
  // else; the changes land together or, if the file refuses them, wait in memory together.
  void transact(const std::function<void()>& change) override;

 private:
  using Values = std::map<std::string, SettingValue, std::less<>>;

  SqliteSettings(std::filesystem::path file, Options options);
  // Takes an open, checked connection: prepares the statements and reads every value.
  // Returns the SQLite error text, empty on success.
  std::string adopt(sqlite3* db);
  void closeFile();
  bool readAll(Values& values, std::set<std::string, std::less<>>& unreadable);
  void change(std::string_view key, std::optional<SettingValue> value);
  // Writes the unsaved changes in one transaction (inside the open one, if any). `force`
  // ignores the retry interval. True when the file holds every value.
  bool writeBack(bool force);
  bool reopen(std::chrono::milliseconds busyTimeout);
  void startHolding(const std::string& why);

  std::filesystem::path file_;
  Options options_;
  std::unique_ptr<FolderLock> folderLock_;
  sqlite3* db_ = nullptr;  // empty in memory, and while the file could not be opened yet
  sqlite3_stmt* statements_[4] = {};

  Values values_;  // what reads return
  std::set<std::string, std::less<>> unreadable_;  // stored keys whose value does not fit its type
  std::map<std::string, std::optional<SettingValue>, std::less<>> unsaved_;  // empty value: deleted
  bool unsavedClear_ = false;  // a delete-all the file has not taken yet
  bool warned_ = false;        // about holding changes, once per spell
  std::chrono::steady_clock::time_point nextTry_{};
  int depth_ = 0;            // of nested transact calls
  bool inTransaction_ = false;  // the outermost one holds the file's write lock
};

// Opens (creating when needed) the SQLite store "settings.db" in the folder.
// A damaged file is moved aside and a fresh store started, with one log line.
std::unique_ptr<SettingsStore> openSqliteSettings(const std::filesystem::path& dataDir);

}  // namespace qv
