// The settings file as the store finds it: judged before it is trusted (without changing a
// byte of a file it turns down), read without being written, and moved aside when bad.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/core/settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv::settings_file {

using Values = std::map<std::string, SettingValue>;

// The store's statements, in the order of its cached statement slots.
inline constexpr int kStatementCount = 4;
extern const char* const kStatements[kStatementCount];
enum Statement { kPut, kErase, kClear, kSelectAll };

// Why a file could not be used; it decides what becomes of the file and of the session.
enum class Fault {
  None,
  Damaged,   // not a database, corrupt, truncated, or not ours: move aside, start fresh
  ReadOnly,  // cannot be written here: carry its values over, move aside, start fresh
  Busy,      // locked by another process: healthy, never touched; read, written back later
  Unusable,  // anything else (I/O error, full disk): left alone; read, written back later
};

struct Probe {
  sqlite3* db = nullptr;  // set when fault is None
  Fault fault = Fault::None;
  std::string detail;
};

// Opens the file read-write and proves it is a healthy settings database of ours, creating
// the layout in a new or empty file. A file it turns down is closed without a checkpoint, so
// it and its log are left exactly as they were found.
[[nodiscard]] Probe openChecked(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);

// Every value of a settings file, read without writing to it (nor to its folder), even while
// another process holds it locked (then as of its last checkpoint).
[[nodiscard]] std::optional<Values> readValuesOnly(const std::filesystem::path& file);

// Rows of a SELECT key, kind, value: those that decode into `out`, the keys of the others
// (edited by hand, out of range) into `unreadable`. Returns the SQLite result.
int readRows(sqlite3_stmt* stmt, Values* out, std::set<std::string>* unreadable = nullptr);

// The companions beside the file as it was found, before anything here opened it: opening
// creates a log and a lock file where there were none, and rebuilds the lock file.
struct Companions {
  bool log = false;      // "-wal"
  bool journal = false;  // "-journal"
  std::optional<std::string> shm;  // the lock file's bytes
};
[[nodiscard]] Companions companionsAsFound(const std::filesystem::path& file);

// Renames the file to a free "<name>.damaged-<UTC time>", and with it the companions that
// were there (the lock file as it was found); those that opening it made are removed.
[[nodiscard]] std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                                             const Companions& found, std::string& error);

// Creates the empty file owner-only (SQLite would take the umask's mode; the log and lock
// files copy the file's). Nothing happens when it exists.
void createPrivately(const std::filesystem::path& file);

}  // namespace qv::settings_file
