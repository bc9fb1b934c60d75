// The SQLite settings store and the rules for opening it: check the file before
// trusting it, and move a bad one aside so that the next start is clean.
#include "platform/sqlite_settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "platform/data_files.h"
#include "platform/log.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, SettingValue>;

// "QVST" in the header marks the file as ours, so a foreign database in our place is noticed.
constexpr int kApplicationId = 0x51565354;

// The table exactly as it is written into every new file; SQLite keeps this text, and a file
// whose table reads otherwise was not made by this store.
constexpr std::string_view kCreateTable =
    "CREATE TABLE settings("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
    "  value"
    ") WITHOUT ROWID";

const std::string& createSchema() {
  static const std::string sql = "BEGIN IMMEDIATE;" + std::string(kCreateTable) +
                                 ";"
                                 "PRAGMA application_id = 1364611924;"
                                 "PRAGMA user_version = 1;"  // the layout's version, for a later migration
                                 "COMMIT;";
  return sql;
}
static_assert(kApplicationId == 1364611924);

constexpr const char* kSelectAll = "SELECT key, kind, value FROM settings ORDER BY key";

// The store's statements, in the order of its cached statement slots.
constexpr const char* kStatements[] = {
    "SELECT kind, value FROM settings WHERE key = ?1",
    "SELECT 1 FROM settings WHERE key = ?1",
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "DELETE FROM settings WHERE key = ?1",
    "DELETE FROM settings",
    kSelectAll,
};

// A file of ours holds our one table and nothing else: a changed constraint or an added
// trigger would read well and then refuse writes for good. Reads the schema only, so the
// file is judged before anything is written to it. Returns what differs, empty if nothing.
std::string schemaError(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &stmt, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db);
  std::string error;
  int tables = 0;
  while (error.empty() && sqlite3_step(stmt) == SQLITE_ROW) {
    auto text = [&](int col) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
      return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
    };
    const std::string type = text(0), name = text(1);
    if (type != "table" || name != "settings")
      error = "an added " + type + " " + name;
    else if (text(2) != kCreateTable)
      error = "the settings table is defined otherwise";
    else
      ++tables;
  }
  sqlite3_finalize(stmt);
  if (error.empty() && tables != 1) error = "no settings table";
  return error;
}

// Why a file could not be used; it decides whether the file is moved aside.
enum class Fault {
  None,
  Damaged,   // not a database, corrupt, or not ours: move aside, start fresh
  ReadOnly,  // cannot be written here: carry its values over, move aside, start fresh
  Busy,      // locked by another process: healthy, never touched
  Unusable,  // anything else (I/O error, full disk): left alone, memory for this session
};

Fault classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Fault::Damaged;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return Fault::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Fault::Busy;
    default:
      return Fault::Unusable;
  }
}

// Runs one statement and returns its first column of the first row as text.
int queryText(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (out) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      *out = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))) : std::string();
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// False for a row whose value does not fit its kind (edited by hand, out of range).
bool decodeValue(sqlite3_stmt* stmt, int kindColumn, SettingValue* out) {
  const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, kindColumn));
  if (!kindText) return false;
  const std::string_view kind(kindText);
  const int col = kindColumn + 1;
  const int type = sqlite3_column_type(stmt, col);
  if (kind == "int") {
    if (type != SQLITE_INTEGER) return false;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    *out = static_cast<int>(v);
    return true;
  }
  if (kind == "float") {
    if (type == SQLITE_NULL) {  // SQLite keeps a NaN as NULL
      *out = std::numeric_limits<float>::quiet_NaN();
      return true;
    }
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
    *out = static_cast<float>(sqlite3_column_double(stmt, col));
    return true;
  }
  if (kind == "string" && type == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    *out = std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
    return true;
  }
  return false;
}

// Rows that do not decode are skipped rather than guessed at.
int readRows(sqlite3_stmt* stmt, Values* out) {
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!key) continue;
    SettingValue v;
    if (decodeValue(stmt, 1, &v))
      (*out)[std::string(key, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)))] = std::move(v);
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Resets a cached statement when a call is done with it, so its bound views never outlive the call.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  void bindText(int index, std::string_view text) {
    // An empty view may have no data at all, which SQLite would bind as NULL.
    sqlite3_bind_text(s_, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
  }

 private:
  sqlite3_stmt* s_;
};

struct Probe {
  sqlite3* db = nullptr;
  Fault fault = Fault::None;
  std::string detail;
};

Probe failed(sqlite3* db, int rc, std::string detail = {}) {
  Probe p;
  p.fault = classify(rc);
  p.detail = detail.empty() ? (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) : std::move(detail);
  if (db) sqlite3_close_v2(db);
  return p;
}

Probe failedWith(sqlite3* db, Fault fault, std::string detail) {
  if (db) sqlite3_close_v2(db);
  return Probe{nullptr, fault, std::move(detail)};
}

// For our own fixed queries that only read the file, some errors can only come from its
// contents, and the file will not get better by waiting: keeping it would run every later
// session in memory. A plain error is a schema format, collation or layout this SQLite
// cannot read; "out of memory" and "too big" come from records claiming impossible lengths
// (the schema of a settings file is a few hundred bytes).
Probe failedReading(sqlite3* db, int rc) {
  switch (rc & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
      return failedWith(db, Fault::Damaged, sqlite3_errmsg(db));
    default:
      return failed(db, rc);
  }
}

// Opens the file read-write and proves it is a healthy settings database of ours,
// creating the schema in a new or empty file.
Probe openChecked(const fs::path& file, std::chrono::milliseconds busyTimeout) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failed(db, rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
  if (sqlite3_db_readonly(db, "main") == 1) return failedWith(db, Fault::ReadOnly, "the file is read-only");

  // Only reads until the file is known to be ours: a foreign file is moved aside byte for byte.
  std::string text;
  // The full check, not the quick one: an index out of step with its table passes the quick
  // check, reads well, and then fails the first write that touches it. On a file of a few
  // dozen values the difference in cost is nothing.
  if ((rc = queryText(db, "PRAGMA integrity_check(1)", &text)) != SQLITE_OK) return failedReading(db, rc);
  if (text != "ok") return failedWith(db, Fault::Damaged, "integrity check: " + text);

  std::string appId, objects;
  if ((rc = queryText(db, "PRAGMA application_id", &appId)) != SQLITE_OK) return failedReading(db, rc);
  if ((rc = queryText(db, "SELECT count(*) FROM sqlite_schema", &objects)) != SQLITE_OK) return failedReading(db, rc);
  const bool fresh = appId == "0" && objects == "0";
  if (!fresh && appId != std::to_string(kApplicationId))
    return failedWith(db, Fault::Damaged, "foreign tables, not a settings database");
  if (!fresh) {
    if (std::string error = schemaError(db); !error.empty())
      return failedWith(db, Fault::Damaged, "unexpected table layout: " + error);
    // A header may allow reading and forbid writing (a write version above 2). Only a real
    // write finds that out reliably: the layout's version written back as it is, and rolled
    // back, so not a byte of the file changes.
    std::string version;
    if ((rc = queryText(db, "PRAGMA user_version", &version)) != SQLITE_OK) return failedReading(db, rc);
    const std::string probe = "PRAGMA user_version = " + version;
    if ((rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) == SQLITE_OK)
      rc = sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr);
    const std::string refusal = rc != SQLITE_OK ? sqlite3_errmsg(db) : "";
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(db, rc, refusal);
  }

  if ((rc = queryText(db, "PRAGMA journal_mode = WAL", &text)) != SQLITE_OK) return failed(db, rc);
  if (text != "wal") return failedWith(db, Fault::ReadOnly, "no write-ahead log can be kept beside it");
  if ((rc = queryText(db, "PRAGMA synchronous = FULL", nullptr)) != SQLITE_OK) return failed(db, rc);

  if (fresh) {
    if ((rc = sqlite3_exec(db, createSchema().c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      const std::string detail = sqlite3_errmsg(db);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return failed(db, rc, detail);
    }
  }
  return Probe{db, Fault::None, {}};
}

// Reads every value of a settings file without writing to it (nor to its folder), for
// carrying a readable file's values over when it has to be replaced.
std::optional<Values> readValuesOnly(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  // Plain read-only first, so a pending write-ahead log is seen; "immutable" when the
  // folder does not even allow the lock files.
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2((uri + query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string appId, check;
    Values values;
    if (rc == SQLITE_OK) rc = queryText(db, "PRAGMA application_id", &appId);
    if (rc == SQLITE_OK && appId == std::to_string(kApplicationId)) {
      rc = queryText(db, "PRAGMA integrity_check(1)", &check);
      sqlite3_stmt* stmt = nullptr;
      if (rc == SQLITE_OK && check == "ok" && sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr) == SQLITE_OK &&
          readRows(stmt, &values) == SQLITE_OK) {
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
        return values;
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
  }
  return std::nullopt;
}

// The log and lock companions go with the file, so the copy opens as it was.
std::optional<fs::path> moveFileAside(const fs::path& file, std::string& error) {
  return moveAside(file, error, {"-wal", "-shm", "-journal"});
}

// SQLite would create the file with the umask's permissions; it holds the player's
// records, so it is made owner-only first (the log and lock files copy its mode).
void createPrivately(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

// Answers reads from values_ and carries changes to an SQLite file. change and deleteAll update
// values_ at once and note in unsaved_ and unsavedClear_ what the file still lacks; writeBack
// replays those notes in one transaction and keeps them if it fails. open chooses the starting
// state from what it finds on disk, and transact groups changes so they are stored together. The
// destructor makes one last, patient attempt before closing the file.
std::string countText(size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettings(const std::filesystem::path& dataDir) {
  return SqliteSettings::open(dataDir, SqliteSettings::Options{});
}

SqliteSettings::SqliteSettings(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

SqliteSettings::~SqliteSettings() {
  for (sqlite3_stmt* s : {get_, has_, put_, erase_, clear_, list_}) sqlite3_finalize(s);
  // The last connection checkpoints the write-ahead log into the file and removes it.
  sqlite3_close_v2(db_);
}

std::string SqliteSettings::prepare() {
  sqlite3_stmt** const slots[] = {&get_, &has_, &put_, &erase_, &clear_, &list_};
  static_assert(std::extent_v<decltype(slots)> == std::extent_v<decltype(kStatements)>);
  for (size_t i = 0; i < std::size(slots); ++i) {
    if (sqlite3_prepare_v3(db_, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, slots[i], nullptr) != SQLITE_OK)
      return sqlite3_errmsg(db_);
  }
  return {};
}

std::unique_ptr<SqliteSettings> SqliteSettings::openInMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, createSchema().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    throw std::runtime_error("settings: cannot open an in-memory SQLite database");
  }
  std::unique_ptr<SqliteSettings> store(new SqliteSettings(db, {}));
  if (std::string err = store->prepare(); !err.empty()) throw std::runtime_error("settings: " + err);
  return store;
}

std::unique_ptr<SqliteSettings> SqliteSettings::open(const std::filesystem::path& dataDir, const Options& options) {
  const fs::path file = dataDir / kFileName;
  const std::string kMemory = ", keeping settings in memory for this session";
  if (std::string error; !createDataFolder(dataDir, error)) {
    logWarning("settings: cannot create the data folder " + dataDir.string() + " for " + file.string() + " (" +
               error + ")" + kMemory);
    return openInMemory();
  }
  std::error_code ec;
  const bool existed = fs::exists(file, ec);
  if (!existed) createPrivately(file);

  auto adopt = [&](Probe& probe) -> std::unique_ptr<SqliteSettings> {
    std::unique_ptr<SqliteSettings> store(new SqliteSettings(probe.db, file));
    probe.db = nullptr;
    if (std::string err = store->prepare(); !err.empty()) {
      probe = Probe{nullptr, Fault::Damaged, "unexpected table layout: " + err};
      return nullptr;
    }
    return store;
  };

  Probe probe = openChecked(file, options.busyTimeout);
  std::unique_ptr<SqliteSettings> store;
  if (probe.fault == Fault::None && (store = adopt(probe))) return store;

  std::string line = "settings: " + file.string();
  switch (probe.fault) {
    case Fault::Damaged:
      line += " is damaged (" + probe.detail + ")";
      break;
    case Fault::ReadOnly:
      line += (existed ? " cannot be written (" : " cannot be created (") + probe.detail + ")";
      break;
    case Fault::Busy:
      line += " is locked by another process (" + probe.detail + ")";
      break;
    default:
      line += " cannot be used (" + probe.detail + ")";
      break;
  }

  // A file we only failed to write to still holds the player's values: keep them.
  std::optional<Values> carried;
  if (probe.fault == Fault::ReadOnly || probe.fault == Fault::Unusable) carried = readValuesOnly(file);

  if (probe.fault == Fault::Busy || probe.fault == Fault::Unusable || !existed) {
    if (existed) line += "; left it untouched";
    line += kMemory;
  } else {
    std::string error;
    const std::optional<fs::path> aside = moveFileAside(file, error);
    if (!aside) {
      line += "; could not move it aside (" + error + ")" + kMemory;
    } else {
      line += "; moved it aside to " + aside->string();
      Probe fresh = openChecked(file, options.busyTimeout);
      if (fresh.fault == Fault::None) store = adopt(fresh);
      if (store)
        line += " and started a fresh store";
      else
        line += "; a fresh store could not be opened either (" + fresh.detail + ")" + kMemory;
    }
  }
  if (!store) store = openInMemory();
  if (carried && !carried->empty()) {
    store->importValues(*carried);
    line += " (its " + countText(carried->size()) + " carried over)";
  }
  logWarning(line);
  return store;
}

void SqliteSettings::importValues(const std::map<std::string, SettingValue>& values) {
  sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const auto& [key, value] : values) {
    std::visit(
        [&, &key = key](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>)
            setInt(key, v);
          else if constexpr (std::is_same_v<T, float>)
            setFloat(key, v);
          else
            setString(key, v);
        },
        value);
  }
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

void SqliteSettings::reportFailure(std::string_view what, std::string_view key) const {
  logWarning("settings: cannot " + std::string(what) + " \"" + std::string(key) + "\" in " +
             (inMemory() ? std::string("memory") : file_.string()) + ": " + sqlite3_errmsg(db_));
}

void SqliteSettings::write(sqlite3_stmt* stmt, std::string_view key, std::string_view what) {
  if (sqlite3_step(stmt) != SQLITE_DONE) reportFailure(what, key);
}

int SqliteSettings::getInt(std::string_view key, int def) const {
  StatementUse use(get_);
  use.bindText(1, key);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    if (SettingValue v; decodeValue(get_, 0, &v) && std::holds_alternative<int>(v)) return std::get<int>(v);
  } else if (rc != SQLITE_DONE) {
    reportFailure("read", key);
  }
  return def;
}

float SqliteSettings::getFloat(std::string_view key, float def) const {
  StatementUse use(get_);
  use.bindText(1, key);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    if (SettingValue v; decodeValue(get_, 0, &v) && std::holds_alternative<float>(v)) return std::get<float>(v);
  } else if (rc != SQLITE_DONE) {
    reportFailure("read", key);
  }
  return def;
}

std::string SqliteSettings::getString(std::string_view key, std::string_view def) const {
  StatementUse use(get_);
  use.bindText(1, key);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    if (SettingValue v; decodeValue(get_, 0, &v) && std::holds_alternative<std::string>(v))
      return std::move(std::get<std::string>(v));
  } else if (rc != SQLITE_DONE) {
    reportFailure("read", key);
  }
  return std::string(def);
}

void SqliteSettings::setInt(std::string_view key, int value) {
  StatementUse use(put_);
  use.bindText(1, key);
  use.bindText(2, "int");
  sqlite3_bind_int(put_, 3, value);
  write(put_, key, "write");
}

void SqliteSettings::setFloat(std::string_view key, float value) {
  StatementUse use(put_);
  use.bindText(1, key);
  use.bindText(2, "float");
  sqlite3_bind_double(put_, 3, static_cast<double>(value));
  write(put_, key, "write");
}

void SqliteSettings::setString(std::string_view key, std::string_view value) {
  StatementUse use(put_);
  use.bindText(1, key);
  use.bindText(2, "string");
  use.bindText(3, value);
  write(put_, key, "write");
}

bool SqliteSettings::hasKey(std::string_view key) const {
  StatementUse use(has_);
  use.bindText(1, key);
  const int rc = sqlite3_step(has_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("read", key);
  return rc == SQLITE_ROW;
}

void SqliteSettings::deleteKey(std::string_view key) {
  StatementUse use(erase_);
  use.bindText(1, key);
  write(erase_, key, "delete");
}

void SqliteSettings::deleteAll() {
  StatementUse use(clear_);
  write(clear_, "*", "delete");
}

std::map<std::string, SettingValue> SqliteSettings::all() const {
  StatementUse use(list_);
  Values values;
  if (readRows(list_, &values) != SQLITE_OK) reportFailure("list", "*");
  return values;
}

}  // namespace qv
