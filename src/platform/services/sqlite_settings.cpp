// The SQLite settings store: the values in memory for reads, every change written through
// at once while the file takes it, and held in memory (then written back) while it does not.
#include "platform/services/sqlite_settings.h"

#include <sqlite3.h>

#include <type_traits>

#include "platform/core/log.h"
#include "platform/services/sqlite_settings_file.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using namespace settings_file;

// Keeps all settings in values_ for reads and records each change in unsaved_ until the database
// has committed it. open() chooses between a usable file, a file to retry later, a fresh file and
// memory alone. change() and deleteAll() update memory first and then call writeBack(), which
// sends everything unsaved in one transaction; transact() puts off that call until its outermost
// level ends. When the file refuses, startHolding() sets the time of the next try, and a later
// change or the destructor tries again.
std::string countText(size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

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
  // The text is bound without a copy, so it must stay alive until run() has finished.
  void bindText(int index, std::string_view text) {
    // An empty view may have no data at all, which SQLite would bind as NULL.
    sqlite3_bind_text(s_, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
  }
  // For statements that return no rows; a row would count as failure.
  [[nodiscard]] bool run() { return sqlite3_step(s_) == SQLITE_DONE; }

 private:
  sqlite3_stmt* s_;
};

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettings(const std::filesystem::path& dataDir) {
  return SqliteSettings::open(dataDir, SqliteSettings::Options{});
}

SqliteSettings::SqliteSettings(std::filesystem::path file, Options options)
    : file_(std::move(file)), options_(options) {}

SqliteSettings::~SqliteSettings() {
  if (holding()) {
    // The end of the session is no frame: here the file is waited for as at the start.
    const bool open = db_ || reopen(options_.busyTimeout);
    // Needed even after reopen(), because adopt() sets the time-out back to 0.
    if (open) sqlite3_busy_timeout(db_, static_cast<int>(options_.busyTimeout.count()));
    if (open && writeBack(true)) {
      logInfo("settings: wrote the held changes back to " + file_.string());
    } else {
      logWarning("settings: " + std::to_string(unsaved_.size() + (unsavedClear_ ? 1 : 0)) +
                 " changes could not be written to " + file_.string() + " before the end of the session" +
                 (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string()));
    }
  }
  closeFile();
}

// Statements are finalized before the close, as an unfinalized one would keep the connection open.
// Both calls accept null, so this may run on a store that has no file open.
void SqliteSettings::closeFile() {
  for (sqlite3_stmt*& s : statements_) {
    sqlite3_finalize(s);
    s = nullptr;
  }
  // The last connection checkpoints the write-ahead log into the file and removes it.
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Takes ownership of the connection: on failure it is closed here and the caller must not use it
// again.
std::string SqliteSettings::adopt(sqlite3* db) {
  db_ = db;
  static_assert(std::extent_v<decltype(statements_)> == kStatementCount);
  for (int i = 0; i < kStatementCount; ++i) {
    if (sqlite3_prepare_v3(db_, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr) !=
        SQLITE_OK) {
      // Copied first, since the message belongs to the connection that closeFile() closes.
      std::string err = sqlite3_errmsg(db_);
      closeFile();
      return err;
    }
  }
  if (!readAll(values_, unreadable_)) {
    std::string err = sqlite3_errmsg(db_);
    closeFile();
    return err;
  }
  // A change is never worth a frame: the file is tried again later instead of waited for.
  sqlite3_busy_timeout(db_, 0);
  return {};
}

// Fills local containers and replaces the caller's only on success, so a failed read leaves the
// old values standing. The reset when use goes out of scope ends the statement's read.
bool SqliteSettings::readAll(Values& values, std::set<std::string, std::less<>>& unreadable) {
  StatementUse use(statements_[kSelectAll]);
  settings_file::Values read;
  std::set<std::string> bad;
  if (settings_file::readRows(statements_[kSelectAll], &read, &bad) != SQLITE_OK) return false;
  values = Values(read.begin(), read.end());
  unreadable = std::set<std::string, std::less<>>(bad.begin(), bad.end());
  return true;
}

// The empty path is what makes inMemory() true; changes are then not recorded as unsaved.
std::unique_ptr<SqliteSettings> SqliteSettings::openInMemory() {
  return std::unique_ptr<SqliteSettings>(new SqliteSettings({}, Options{}));
}

// Takes the folder lock, then opens and checks the file. A fault leads to one of three ends: an
// existing file that is busy or unusable is kept for later tries, another existing file is moved
// aside and replaced, and a file that did not exist before gives way to memory.
std::unique_ptr<SqliteSettings> SqliteSettings::open(const std::filesystem::path& dataDir, const Options& options) {
  const fs::path file = dataDir / kFileName;
  const std::string kMemory = ", keeping settings in memory for this session";
  std::unique_ptr<SqliteSettings> store(new SqliteSettings(file, options));
  auto inMemory = [&](std::optional<settings_file::Values> values) {
    // Clearing the path turns the store into a memory store, so nothing later tries to write the
    // file.
    store->file_.clear();
    if (values) store->values_ = Values(values->begin(), values->end());
    return std::move(store);
  };
  if (std::string error; !createDataFolder(dataDir, error)) {
    logWarning("settings: cannot create the data folder " + dataDir.string() + " for " + file.string() + " (" +
               error + ")" + kMemory);
    return inMemory(std::nullopt);
  }
  if (options.lockFolder && FolderLock::tryLock(dataDir, store->folderLock_) == FolderLock::Result::TakenElsewhere) {
    // Two writers would each write back what they read, and coins earned in one would vanish.
    std::optional<settings_file::Values> values = readValuesOnly(file);
    logWarning("settings: another Quorvane is using the data folder " + dataDir.string() + "; read " +
               countText(values ? values->size() : 0) + " from " + file.string() +
               ", and this session's changes stay in memory");
    return inMemory(std::move(values));
  }
  std::error_code ec;
  // Asked before createPrivately(), after which the file would seem to have existed all along.
  const bool existed = fs::exists(file, ec);
  if (!existed) createPrivately(file);
  const Companions found = companionsAsFound(file);

  Probe probe = openChecked(file, options.busyTimeout);
  if (probe.fault == Fault::None) {
    std::string err = store->adopt(probe.db);
    if (err.empty()) return store;
    // adopt() has closed the connection already, so the probe is replaced by one without it, and
    // the file takes the damaged path below.
    probe = Probe{nullptr, Fault::Damaged, "unexpected table layout: " + err};
  }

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
  std::optional<settings_file::Values> carried;
  if (probe.fault != Fault::Damaged) carried = readValuesOnly(file);

  if (existed && (probe.fault == Fault::Busy || probe.fault == Fault::Unusable)) {
    // Healthy, only not writable now: a returning player must not see a new install, nor
    // have the file overwritten by one.
    store->values_ = carried ? Values(carried->begin(), carried->end()) : Values();
    // db_ stays null here. The first change after this time makes writeBack() reopen the file;
    // warned_ is set so that holding does not log a second warning.
    store->nextTry_ = std::chrono::steady_clock::now() + options.retryEvery;
    store->warned_ = true;
    logWarning(line + "; read " + countText(store->values_.size()) +
               " from it, and changes are kept in memory until it can be written");
    return store;
  }
  if (!existed) {
    line += kMemory;
    store->file_.clear();
  } else {
    std::string error;
    const std::optional<fs::path> aside = moveAside(file, found, error);
    if (!aside) {
      line += "; could not move it aside (" + error + ")" + kMemory;
      store->file_.clear();
    } else {
      line += "; moved it aside to " + aside->string();
      createPrivately(file);
      Probe fresh = openChecked(file, options.busyTimeout);
      std::string err = fresh.fault == Fault::None ? store->adopt(fresh.db) : fresh.detail;
      if (err.empty()) {
        line += " and started a fresh store";
      } else {
        line += "; a fresh store could not be opened either (" + err + ")" + kMemory;
        store->file_.clear();
      }
    }
  }
  // One transaction writes all carried values together. If the store has fallen back to memory,
  // the same calls just fill values_.
  if (carried && !carried->empty()) {
    store->transact([&] {
      for (const auto& [key, value] : *carried) store->change(key, value);
    });
    line += " (its " + countText(carried->size()) + " carried over)";
  }
  logWarning(line);
  return store;
}

// Rereads the file and replays the held changes over it, the clear first. If the file has a=1 and
// b=2 while the session deleted b and set c=3, the result is a=1 and c=3.
bool SqliteSettings::reopen(std::chrono::milliseconds busyTimeout) {
  Probe probe = openChecked(file_, busyTimeout);
  if (probe.fault != Fault::None) return false;
  // The file as it stands now, with this session's changes on top.
  Values held = std::move(values_);
  std::set<std::string, std::less<>> heldUnreadable = std::move(unreadable_);
  if (!adopt(probe.db).empty()) {
    values_ = std::move(held);
    unreadable_ = std::move(heldUnreadable);
    return false;
  }
  if (unsavedClear_) {
    values_.clear();
    unreadable_.clear();
  }
  for (const auto& [key, value] : unsaved_) {
    unreadable_.erase(key);
    if (value)
      values_[key] = *value;
    else
      values_.erase(key);
  }
  return true;
}

// Each refusal moves the next try, but the warning appears once until writeBack() succeeds and
// clears warned_.
void SqliteSettings::startHolding(const std::string& why) {
  nextTry_ = std::chrono::steady_clock::now() + options_.retryEvery;
  if (warned_) return;
  warned_ = true;
  logWarning("settings: " + file_.string() + " does not take changes now (" + why +
             "); every value is kept in memory and written back once it does");
}

bool SqliteSettings::writeBack(bool force) {
  if (!holding()) return true;
  if (inMemory()) {
    unsaved_.clear();
    unsavedClear_ = false;
    return true;
  }
  // An open transaction goes ahead regardless of the interval, because its lock is already held.
  if (!force && !inTransaction_ && std::chrono::steady_clock::now() < nextTry_) return false;
  if (!db_ && !reopen(std::chrono::milliseconds(0))) {
    nextTry_ = std::chrono::steady_clock::now() + options_.retryEvery;
    return false;
  }
  const bool ownTransaction = !inTransaction_;
  // Inside transact() the transaction is already open, and SQLite does not nest BEGIN.
  bool ok = !ownTransaction || exec(db_, "BEGIN IMMEDIATE");
  // The clear runs before the puts; the other way round it would delete values set after
  // deleteAll().
  if (ok && unsavedClear_) ok = StatementUse(statements_[kClear]).run();
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
    const auto& [key, value] = *it;
    if (!value) {
      StatementUse use(statements_[kErase]);
      use.bindText(1, key);
      ok = use.run();
      continue;
    }
    sqlite3_stmt* put = statements_[kPut];
    StatementUse use(put);
    use.bindText(1, key);
    // Parameter 2 stores the type's name beside the value in parameter 3. Widening a float to
    // double is exact, so it reads back unchanged.
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) {
            use.bindText(2, "int");
            sqlite3_bind_int(put, 3, v);
          } else if constexpr (std::is_same_v<T, float>) {
            use.bindText(2, "float");
            sqlite3_bind_double(put, 3, static_cast<double>(v));
          } else {
            use.bindText(2, "string");
            use.bindText(3, v);
          }
        },
        *value);
    ok = use.run();
  }
  // Also ends the transaction that transact() began.
  if (ok) ok = exec(db_, "COMMIT");
  if (!ok) {
    const std::string why = sqlite3_errmsg(db_);
    // After a failed BEGIN, or an error on which SQLite rolled back by itself, there is no
    // transaction left to roll back. unsaved_ is untouched, so the next try sends everything
    // again.
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    startHolding(why);
    return false;
  }
  const bool wasHeld = warned_;
  unsaved_.clear();
  unsavedClear_ = false;
  warned_ = false;
  if (wasHeld) logInfo("settings: " + file_.string() + " takes changes again; every held value is written back");
  return true;
}

// Keeps just the latest change per key: setting 3 and then 5 leaves one unsaved entry, 5. An empty
// value means deletion and is recorded even if the key was absent.
void SqliteSettings::change(std::string_view key, std::optional<SettingValue> value) {
  // A new value or a deletion replaces the stored row, so the key no longer counts as unreadable.
  if (auto bad = unreadable_.find(key); bad != unreadable_.end()) unreadable_.erase(bad);
  if (value)
    values_.insert_or_assign(std::string(key), *value);
  else if (auto it = values_.find(key); it != values_.end())
    values_.erase(it);
  if (!inMemory()) unsaved_.insert_or_assign(std::string(key), std::move(value));
  if (depth_ == 0) writeBack(false);
}

void SqliteSettings::deleteAll() {
  values_.clear();
  unreadable_.clear();
  if (!inMemory()) {
    // Earlier changes are pointless once everything is cleared. After a=1, deleteAll and b=2, the
    // clear and b alone are written.
    unsaved_.clear();
    unsavedClear_ = true;
  }
  if (depth_ == 0) writeBack(false);
}

void SqliteSettings::transact(const std::function<void()>& change) {
  // A nested call joins the outer transaction; changes are undone only when an exception leaves
  // the outermost call.
  if (depth_ > 0) {
    ++depth_;
    change();
    --depth_;
    return;
  }
  // Taken only when the file is taking changes: otherwise the change joins the held ones.
  if (db_ && !holding()) {
    // Nothing is held at this point, so replacing values_ with the file's contents loses no
    // change. If the lock or the read fails, the change still runs, on the values in memory.
    if (!exec(db_, "BEGIN IMMEDIATE")) {
      startHolding(sqlite3_errmsg(db_));
    } else if (!readAll(values_, unreadable_)) {
      startHolding(sqlite3_errmsg(db_));
      exec(db_, "ROLLBACK");
    } else {
      inTransaction_ = true;
    }
  }
  // Copied after the fresh read, so that an exception restores what the file holds now and not
  // older values.
  const Values values = values_;
  const auto unreadable = unreadable_;
  const auto unsaved = unsaved_;
  const bool unsavedClear = unsavedClear_;
  depth_ = 1;
  try {
    change();
  } catch (...) {
    // Nothing of a change that did not finish is kept, in the file or in memory.
    depth_ = 0;
    if (inTransaction_) exec(db_, "ROLLBACK");
    inTransaction_ = false;
    values_ = values;
    unreadable_ = unreadable;
    unsaved_ = unsaved;
    unsavedClear_ = unsavedClear;
    throw;
  }
  depth_ = 0;
  // inTransaction_ must stay set during writeBack(), which would otherwise begin a second
  // transaction or wait for the retry time.
  const bool began = inTransaction_;
  writeBack(false);  // commits the open transaction with the changes
  if (began && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");  // there were none
  inTransaction_ = false;
}

// No conversion between types: a key stored as float 2.0 gives def here, although hasKey() is
// true.
int SqliteSettings::getInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return def;
}

float SqliteSettings::getFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const float* v = std::get_if<float>(&it->second)) return *v;
  return def;
}

std::string SqliteSettings::getString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

// Unreadable keys count as present even though the getters return their default for them; all()
// leaves them out.
bool SqliteSettings::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end() || unreadable_.find(key) != unreadable_.end();
}

std::map<std::string, SettingValue> SqliteSettings::all() const {
  return std::map<std::string, SettingValue>(values_.begin(), values_.end());
}

}  // namespace qv
