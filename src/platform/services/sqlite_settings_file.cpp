// Judging a settings file before the store trusts it: a file that is turned down is left
// byte for byte as it was found, for a look later.
#include "platform/services/sqlite_settings_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/services/data_files.h"

namespace qv::settings_file {
namespace {

namespace fs = std::filesystem;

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

}  // namespace

const char* const kStatements[kStatementCount] = {
    ("INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
    "DELETE FROM settings WHERE key = ?1",
    "DELETE FROM settings",
    "SELECT key, kind, value FROM settings ORDER BY key",
};

namespace {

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

// Closes a connection that judged a file, without the checkpoint SQLite makes when the last
// connection to a file with a log closes: that would fold the log into a file about to be
// moved aside, and delete the log.
void closeUnchanged(sqlite3* db) {
  if (!db) return;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
}

Probe failed(sqlite3* db, int rc, std::string detail = {}) {
  Probe p;
  p.fault = classify(rc);
  p.detail = detail.empty() ? (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) : std::move(detail);
  closeUnchanged(db);
  return p;
}

Probe failedWith(sqlite3* db, Fault fault, std::string detail) {
  closeUnchanged(db);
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

std::uint32_t bigEndian32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// SQLite reads past the end of a short file as zeros, so a file that lost its last bytes
// opens, passes the checks and reads wrong values (a balance of 1234 reads 0 or 1024). Every
// write SQLite makes to the file is a whole page, and the header records how many there are.
// Returns what is wrong, empty when nothing is (or the file is not SQLite's at all, which
// SQLite itself then says).
std::string truncation(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size == 0) return {};
  unsigned char h[100] = {};
  {
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (in.gcount() < 16 || std::memcmp(h, "SQLite format 3", 16) != 0) return {};
    if (in.gcount() < static_cast<std::streamsize>(sizeof h)) return "it ends inside its header";
  }
  const std::uint32_t pageSize = (h[16] << 8 | h[17]) == 1 ? 65536u : static_cast<std::uint32_t>(h[16] << 8 | h[17]);
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return {};
  if (size % pageSize != 0)
    return "its size, " + std::to_string(size) + " bytes, is not a whole number of " + std::to_string(pageSize) +
           "-byte pages";
  // The page count in the header counts only when it was written with the change counter
  // beside it. A file shorter than it says may be a checkpoint cut short, which the log beside
  // it completes: SQLite's own recovery and the integrity check take that case.
  const std::uint32_t pages = bigEndian32(h + 28);
  const bool countValid = bigEndian32(h + 92) == bigEndian32(h + 24);
  const auto wal = fs::file_size(file.string() + "-wal", ec);
  const bool logHasFrames = !ec && wal > 32;
  if (countValid && !logHasFrames && size < std::uintmax_t{pages} * pageSize)
    return "it is shorter than its header says (" + std::to_string(size) + " of " +
           std::to_string(std::uintmax_t{pages} * pageSize) + " bytes)";
  return {};
}

}  // namespace


Probe openChecked(const fs::path& file, std::chrono::milliseconds busyTimeout) {
  if (std::string cut = truncation(file); !cut.empty()) return Probe{nullptr, Fault::Damaged, cut};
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
  // Plain read-only first, so a pending write-ahead log is seen; "immutable" when the folder
  // does not even allow the lock files, or another process holds the file locked exclusively.
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2((uri + query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string appId, check;
    Values values;
    if (rc == SQLITE_OK) rc = queryText(db, "PRAGMA application_id", &appId);
    if (rc == SQLITE_OK && appId == std::to_string(kApplicationId)) {
      rc = queryText(db, "PRAGMA integrity_check(1)", &check);
      sqlite3_stmt* stmt = nullptr;
      if (rc == SQLITE_OK && check == "ok" && sqlite3_prepare_v2(db, kStatements[kSelectAll], -1, &stmt, nullptr) == SQLITE_OK &&
          readRows(stmt, &values) == SQLITE_OK) {
        sqlite3_finalize(stmt);
        closeUnchanged(db);
        return values;
      }
      sqlite3_finalize(stmt);
    }
    closeUnchanged(db);
  }
  return std::nullopt;
}

int readRows(sqlite3_stmt* stmt, Values* out, std::set<std::string>* unreadable) {
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!key) continue;
    std::string name(key, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    SettingValue v;
    if (decodeValue(stmt, 1, &v))
      (*out)[std::move(name)] = std::move(v);
    else if (unreadable)
      unreadable->insert(std::move(name));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Companions companionsAsFound(const fs::path& file) {
  Companions found;
  std::error_code ec;
  found.log = fs::exists(fs::symlink_status(file.string() + "-wal", ec));
  found.journal = fs::exists(fs::symlink_status(file.string() + "-journal", ec));
  std::string text, error;
  if (readSmallFile(file.string() + "-shm", std::size_t{64} << 20, text, error) == ReadOutcome::Ok)
    found.shm = std::move(text);
  return found;
}

std::optional<fs::path> moveAside(const fs::path& file, const Companions& found, std::string& error) {
  for (const auto& [suffix, was] : {std::pair{"-wal", found.log}, std::pair{"-journal", found.journal},
                                    std::pair{"-shm", found.shm.has_value()}})
    if (!was) ::unlink((file.string() + suffix).c_str());
  std::initializer_list<std::string_view> companions = {"-wal", "-journal"};
  auto aside = qv::moveAside(file, error, companions);
  if (aside && found.shm) {
    // Written as found, not renamed: the file there now is SQLite's rebuilt one.
    std::ofstream(aside->string() + "-shm", std::ios::binary | std::ios::trunc) << *found.shm;
    ::unlink((file.string() + "-shm").c_str());
  }
  return aside;
}

void createPrivately(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

}  // namespace qv::settings_file
