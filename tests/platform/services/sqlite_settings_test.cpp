// The SQLite settings store: values across restarts, typed reads, and what happens to
// files that cannot be trusted or written (never a crash, never a lost healthy file).
#include "platform/services/sqlite_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/core/log.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using qv::SettingValue;
using qv::SqliteSettings;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void execRaw(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::vector<fs::path> asideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      out.push_back(e.path());
  }
  return out;
}

// Runs fn on a thread without the permission override that root normally has, so a
// read-only file or folder means what it says when the tests run as root. Capabilities
// are per thread on Linux, so the rest of the test program keeps its own.
void withPermissionsHonoured(const std::function<void()>& fn) {
  std::thread t([&] {
    if (geteuid() == 0) {
      __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
      __user_cap_data_struct data[2]{};
      ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
      data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
      ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
    }
    fn();
  });
  t.join();
}

bool permissionsHonoured(const fs::path& dir) {
  const fs::path probe = dir / "probe";
  writeBytes(probe, "x");
  fs::permissions(probe, fs::perms::owner_read);
  bool writable = true;
  withPermissionsHonoured([&] {
    const int fd = ::open(probe.c_str(), O_WRONLY);
    writable = fd >= 0;
    if (fd >= 0) ::close(fd);
  });
  fs::remove(probe);
  return !writable;
}

class SqliteSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = qv::setLogSink([this](qv::LogLevel level, std::string_view line) {
      if (level != qv::LogLevel::Info) warnings_.emplace_back(line);
    });
    dataDir_ = tmp_.path() / "data";
  }
  void TearDown() override {
    qv::setLogSink(std::move(previousSink_));
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(tmp_.path(), ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }

  std::unique_ptr<SqliteSettings> open(std::chrono::milliseconds busy = std::chrono::milliseconds(2000)) {
    return SqliteSettings::open(dataDir_, SqliteSettings::Options{busy});
  }
  fs::path file() const { return dataDir_ / SqliteSettings::kFileName; }

  // A file as the game leaves it: closed cleanly with the player's values in it.
  void writeHealthyFile() {
    auto s = open();
    s->setInt("TotalCoins", 250);
    s->setString("CurDate3", "638700000000000000");
    s->setFloat("ratio", 0.5f);
    ASSERT_FALSE(s->inMemory());
  }

  qvtest::TempDir tmp_;
  fs::path dataDir_;
  std::vector<std::string> warnings_;
  qv::LogSink previousSink_;
};

TEST_F(SqliteSettingsTest, ValuesSurviveAReopenWithTheirTypes) {
  {
    auto s = open();
    EXPECT_EQ(s->file(), file());
    s->setInt("TotalCoins", 250);
    s->setInt("min", INT_MIN);
    s->setInt("max", INT_MAX);
    s->setFloat("ratio", -0.1f);
    s->setFloat("inf", INFINITY);
    s->setString("CurDate3", "638700000000000000");
    s->setString("empty", "");
    s->setString("none", std::string_view{});
    s->setInt("TotalCoins", 300);  // overwrite keeps one row
  }
  auto s = open();
  EXPECT_EQ(s->getInt("TotalCoins"), 300);
  EXPECT_EQ(s->getInt("min"), INT_MIN);
  EXPECT_EQ(s->getInt("max"), INT_MAX);
  EXPECT_EQ(s->getFloat("ratio"), -0.1f);
  EXPECT_EQ(s->getFloat("inf"), INFINITY);
  EXPECT_EQ(s->getString("CurDate3"), "638700000000000000");
  EXPECT_TRUE(s->hasKey("empty"));
  EXPECT_EQ(s->getString("empty", "def"), "");
  EXPECT_EQ(s->getString("none", "def"), "");
  EXPECT_FALSE(s->hasKey("tiltPlayTimes"));
  EXPECT_EQ(s->getInt("tiltPlayTimes", 7), 7);
  const std::map<std::string, SettingValue> expected{{"CurDate3", std::string("638700000000000000")},
                                                     {"TotalCoins", 300},
                                                     {"empty", std::string()},
                                                     {"inf", INFINITY},
                                                     {"max", INT_MAX},
                                                     {"min", INT_MIN},
                                                     {"none", std::string()},
                                                     {"ratio", -0.1f}};
  EXPECT_EQ(s->all(), expected);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SqliteSettingsTest, EveryWriteIsVisibleToAnotherConnectionAtOnce) {
  auto s = open();
  s->setInt("TotalCoins", 42);
  // WAL mode is recorded in the file header (bytes 18 and 19 are 2).
  const std::string header = readBytes(file()).substr(0, 20);
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT kind, value FROM settings WHERE key = 'TotalCoins'", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "int");
  EXPECT_EQ(sqlite3_column_int(stmt, 1), 42);
  sqlite3_finalize(stmt);
  sqlite3_close(other);
}

TEST_F(SqliteSettingsTest, AKeyReadAsAnotherTypeGivesTheDefault) {
  auto s = open();
  s->setInt("i", 5);
  s->setFloat("f", 2.5f);
  s->setString("s", "12");
  EXPECT_EQ(s->getFloat("i", -1), -1);
  EXPECT_EQ(s->getString("i", "def"), "def");
  EXPECT_EQ(s->getInt("f", -1), -1);
  EXPECT_EQ(s->getString("f", "def"), "def");
  EXPECT_EQ(s->getInt("s", -1), -1);
  EXPECT_EQ(s->getFloat("s", -1), -1);
  // A write with another type replaces the type too.
  s->setString("i", "five");
  EXPECT_EQ(s->getInt("i", -1), -1);
  EXPECT_EQ(s->getString("i"), "five");
}

TEST_F(SqliteSettingsTest, DeleteKeyAndDeleteAllLastAcrossAReopen) {
  {
    auto s = open();
    s->setInt("TotalCoins", 250);
    s->setInt("PrivacyPolicyAccepted", 1);
    s->setString("CurDate3", "1");
    s->deleteKey("CurDate3");
    s->deleteKey("never-stored");
    EXPECT_FALSE(s->hasKey("CurDate3"));
    EXPECT_EQ(s->all().size(), 2u);
  }
  {
    auto s = open();
    EXPECT_FALSE(s->hasKey("CurDate3"));
    EXPECT_TRUE(s->hasKey("PrivacyPolicyAccepted"));
    s->deleteAll();
    EXPECT_TRUE(s->all().empty());
    EXPECT_EQ(s->getInt("TotalCoins"), 0);
  }
  auto s = open();
  EXPECT_TRUE(s->all().empty());
  EXPECT_FALSE(s->hasKey("PrivacyPolicyAccepted"));
  s->setInt("TotalCoins", 1);  // the table is still there after a clear-all
  EXPECT_EQ(s->getInt("TotalCoins"), 1);
}

TEST_F(SqliteSettingsTest, KeysAndTextsAreStoredVerbatim) {
  const std::vector<std::pair<std::string, std::string>> pairs{
      {"it's", "l'été"},
      {"\"quoted\"", "say \"hi\""},
      {"x'); DROP TABLE settings; --", "'; DELETE FROM settings; --"},
      {"?1 %s %d", "?2"},
      {"ключ 🔑", "日本語のテキスト ✓"},
      {"", "empty key"},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
  };
  {
    auto s = open();
    for (const auto& [k, v] : pairs) s->setString(k, v);
    s->deleteKey("it's");
  }
  auto s = open();
  EXPECT_FALSE(s->hasKey("it's"));
  for (size_t i = 1; i < pairs.size(); ++i) EXPECT_EQ(s->getString(pairs[i].first), pairs[i].second) << i;
  EXPECT_EQ(s->all().size(), pairs.size() - 1);
  EXPECT_FALSE(s->hasKey("nul"));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SqliteSettingsTest, TheDataFolderIsCreatedWhenMissing) {
  dataDir_ = tmp_.path() / "a" / "b" / "quorvane";
  auto s = open();
  EXPECT_FALSE(s->inMemory());
  EXPECT_TRUE(fs::exists(file()));
  EXPECT_TRUE(warnings_.empty());
}

enum class Outcome {
  FreshFile,         // moved aside, a new empty file in its place
  FreshFileCarried,  // moved aside, a new file holding the old values
  MemoryCarried,     // left where it is, the session runs in memory with the old values
  Memory,            // nothing usable on disk, the session runs in memory
};

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& file)> spoil;
  Outcome outcome;
  bool needsPermissions = false;
};

void randomBytes(const fs::path&, const fs::path& file) {
  std::mt19937 rng(7);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  writeBytes(file, bytes);
}

void truncateToHalf(const fs::path& dir, const fs::path& file) {
  {
    auto s = SqliteSettings::open(dir, {});
    for (int i = 0; i < 400; ++i) s->setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  fs::resize_file(file, fs::file_size(file) / 2);
}

void truncateInHeader(const fs::path&, const fs::path& file) { fs::resize_file(file, 60); }

void foreignSchema(const fs::path&, const fs::path& file) {
  fs::remove(file);
  execRaw(file, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('keep me');");
}

void foreignSettingsTable(const fs::path&, const fs::path& file) {
  fs::remove(file);
  execRaw(file, "CREATE TABLE settings(name TEXT, amount INTEGER); INSERT INTO settings VALUES('TotalCoins', 9);");
}

// Marked as ours (an older or newer layout, say) in rollback mode: judged before anything
// is written to it, so the copy moved aside is still the file as it was found.
void ourMarkOverAnotherLayout(const fs::path&, const fs::path& file) {
  fs::remove(file);
  execRaw(file,
          "PRAGMA application_id = 1364611924; CREATE TABLE settings(key TEXT PRIMARY KEY, value);"
          "INSERT INTO settings VALUES('TotalCoins', 9);");
}

// Damage that only the full integrity check sees: an index whose entries no longer match
// its table. Such a file reads well and then fails the first write that touches the index.
void indexOutOfStepWithItsTable(const fs::path&, const fs::path& file) {
  execRaw(file,
          "CREATE INDEX by_kind ON settings(kind); PRAGMA writable_schema = ON;"
          "UPDATE sqlite_schema SET sql = 'CREATE INDEX by_kind ON settings(value)' WHERE name = 'by_kind';");
}

// A header naming a schema format this SQLite does not know: the file cannot be read here,
// however healthy the disk, so every later start would otherwise run in memory and lose
// whatever the session earned.
void unknownSchemaFormat(const fs::path&, const fs::path& file) {
  std::string bytes = readBytes(file);
  ASSERT_GT(bytes.size(), 48u);
  bytes.replace(44, 4, std::string("\0\0\0\x09", 4));
  writeBytes(file, bytes);
}

// Our table, changed so that it still reads but turns some writes away: with no string
// stored yet, the file passes every check, and every daily-bonus date would be refused.
void narrowedConstraint(const fs::path&, const fs::path& file) {
  execRaw(file,
          "DELETE FROM settings WHERE kind = 'string'; PRAGMA writable_schema = ON;"
          "UPDATE sqlite_schema SET sql = replace(sql, '''string''', '''strong''') WHERE name = 'settings';");
}

void triggerRefusingWrites(const fs::path&, const fs::path& file) {
  execRaw(file, "CREATE TRIGGER no_more BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END;");
}

// The schema's only record claims a length of 2^64 - 1 bytes: on small pages SQLite
// answers "out of memory" to every read of such a file, however much memory there is.
void schemaRecordOfImpossibleLength(const fs::path&, const fs::path& file) {
  execRaw(file, "PRAGMA journal_mode = DELETE; PRAGMA page_size = 512; VACUUM;");
  std::string bytes = readBytes(file);
  ASSERT_GT(bytes.size(), 512u);
  ASSERT_EQ(bytes[100], '\x0d') << "page 1 is expected to be a single leaf";
  const size_t cell =
      static_cast<size_t>(static_cast<unsigned char>(bytes[108])) << 8 | static_cast<unsigned char>(bytes[109]);
  bytes.replace(cell, 9, std::string(9, '\xff'));
  writeBytes(file, bytes);
}

// A write version above 2 in the header: SQLite reads the file but refuses every write to
// it, so each coin banked would be lost while the file looked healthy.
void headerForbidsWriting(const fs::path&, const fs::path& file) {
  std::string bytes = readBytes(file);
  ASSERT_GT(bytes.size(), 100u);
  bytes[18] = 3;
  writeBytes(file, bytes);
}

// A file that lost its last byte or two still opens, passes the checks and reads wrong
// values (a balance of 1234 read 0 or 1024), unless its size is judged against its pages.
void truncatedBy(std::size_t bytes, const fs::path&, const fs::path& file) {
  fs::resize_file(file, fs::file_size(file) - bytes);
}
void truncatedByOneByte(const fs::path& dir, const fs::path& file) { truncatedBy(1, dir, file); }
void truncatedByTwoBytes(const fs::path& dir, const fs::path& file) { truncatedBy(2, dir, file); }

// Whole pages, but fewer than the header counts.
void shortOfItsLastPage(const fs::path& dir, const fs::path& file) {
  {
    auto s = SqliteSettings::open(dir, {});
    for (int i = 0; i < 40; ++i) s->setString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
  }
  truncatedBy(4096, dir, file);
}

// Damage that is still in the log beside the file: the file and its log are judged as one,
// and moved aside as they were found (a checkpoint on closing would have folded the log in
// and deleted it).
void damageLeftInTheLog(const fs::path&, const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA wal_autocheckpoint = 0; CREATE INDEX by_kind ON settings(kind);"
                         "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                         "'CREATE INDEX by_kind ON settings(value)' WHERE name = 'by_kind';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

void readOnlyFile(const fs::path&, const fs::path& file) { fs::permissions(file, fs::perms::owner_read); }

void readOnlyFolder(const fs::path& dir, const fs::path&) {
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
}

void readOnlyEmptyFolder(const fs::path& dir, const fs::path& file) {
  fs::remove(file);
  readOnlyFolder(dir, file);
}

class SqliteSettingsDamage : public SqliteSettingsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SqliteSettingsDamage, IsReplacedWithOneWarningAndTheOldBytesKept) {
  const DamageCase& c = GetParam();
  if (c.needsPermissions && !permissionsHonoured(tmp_.path())) GTEST_SKIP() << "permissions are not enforced here";
  writeHealthyFile();
  c.spoil(dataDir_, file());
  auto bytesOf = [](const fs::path& p) { return fs::exists(p) ? std::optional(readBytes(p)) : std::nullopt; };
  const std::string spoiled = fs::exists(file()) ? readBytes(file()) : std::string();
  const auto spoiledLog = bytesOf(file().string() + "-wal"), spoiledShm = bytesOf(file().string() + "-shm");
  warnings_.clear();

  std::unique_ptr<SqliteSettings> s;
  auto body = [&] {
    s = open();
    s->setInt("after", 7);
    EXPECT_EQ(s->getInt("after"), 7);
  };
  if (c.needsPermissions)
    withPermissionsHonoured(body);
  else
    body();

  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find(file().string()), std::string::npos) << warnings_[0];
  EXPECT_EQ(warnings_[0].find('\n'), std::string::npos) << warnings_[0];
  const bool carried = c.outcome == Outcome::FreshFileCarried || c.outcome == Outcome::MemoryCarried;
  EXPECT_EQ(s->getInt("TotalCoins"), carried ? 250 : 0);
  EXPECT_EQ(s->getString("CurDate3"), carried ? "638700000000000000" : "");
  EXPECT_EQ(s->getFloat("ratio"), carried ? 0.5f : 0.0f);

  const auto aside = asideFiles(dataDir_);
  if (c.outcome == Outcome::FreshFile || c.outcome == Outcome::FreshFileCarried) {
    EXPECT_FALSE(s->inMemory());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readBytes(aside[0]) == spoiled) << "the moved file differs from the original";
    EXPECT_TRUE(bytesOf(aside[0].string() + "-wal") == spoiledLog) << "the moved log differs from the original";
    EXPECT_TRUE(bytesOf(aside[0].string() + "-shm") == spoiledShm) << "the moved lock file differs";
    EXPECT_NE(warnings_[0].find(aside[0].string()), std::string::npos) << warnings_[0];
    s.reset();
    warnings_.clear();
    auto again = open();
    EXPECT_EQ(again->getInt("after"), 7);
    EXPECT_EQ(again->getInt("TotalCoins"), carried ? 250 : 0);
    EXPECT_TRUE(warnings_.empty()) << warnings_[0];
  } else {
    EXPECT_TRUE(s->inMemory());
    EXPECT_TRUE(aside.empty());
    if (fs::exists(file())) {
      EXPECT_TRUE(readBytes(file()) == spoiled) << "the file left in place was changed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteSettingsDamage,
    ::testing::Values(DamageCase{"RandomBytes", randomBytes, Outcome::FreshFile},
                      DamageCase{"TruncatedToHalf", truncateToHalf, Outcome::FreshFile},
                      DamageCase{"TruncatedInsideTheHeader", truncateInHeader, Outcome::FreshFile},
                      DamageCase{"TruncatedByOneByte", truncatedByOneByte, Outcome::FreshFile},
                      DamageCase{"TruncatedByTwoBytes", truncatedByTwoBytes, Outcome::FreshFile},
                      DamageCase{"ShortOfItsLastPage", shortOfItsLastPage, Outcome::FreshFile},
                      DamageCase{"DamageLeftInTheLog", damageLeftInTheLog, Outcome::FreshFile},
                      DamageCase{"ForeignSchema", foreignSchema, Outcome::FreshFile},
                      DamageCase{"ForeignTableNamedSettings", foreignSettingsTable, Outcome::FreshFile},
                      DamageCase{"OurMarkOverAnotherLayout", ourMarkOverAnotherLayout, Outcome::FreshFile},
                      DamageCase{"IndexOutOfStepWithItsTable", indexOutOfStepWithItsTable, Outcome::FreshFile},
                      DamageCase{"UnknownSchemaFormat", unknownSchemaFormat, Outcome::FreshFile},
                      DamageCase{"NarrowedConstraint", narrowedConstraint, Outcome::FreshFile},
                      DamageCase{"SchemaRecordOfImpossibleLength", schemaRecordOfImpossibleLength, Outcome::FreshFile},
                      DamageCase{"TriggerRefusingWrites", triggerRefusingWrites, Outcome::FreshFile},
                      DamageCase{"HeaderForbidsWriting", headerForbidsWriting, Outcome::FreshFileCarried},
                      DamageCase{"ReadOnlyFile", readOnlyFile, Outcome::FreshFileCarried, true},
                      DamageCase{"ReadOnlyFolder", readOnlyFolder, Outcome::MemoryCarried, true},
                      DamageCase{"ReadOnlyFolderWithoutFile", readOnlyEmptyFolder, Outcome::Memory, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteSettingsTest, AFolderThatCannotBeCreatedGivesAMemoryStore) {
  if (!permissionsHonoured(tmp_.path())) GTEST_SKIP() << "permissions are not enforced here";
  fs::create_directory(tmp_.path() / "locked");
  fs::permissions(tmp_.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  dataDir_ = tmp_.path() / "locked" / "quorvane";
  withPermissionsHonoured([&] {
    auto s = open();
    EXPECT_TRUE(s->inMemory());
    s->setInt("TotalCoins", 3);
    EXPECT_EQ(s->getInt("TotalCoins"), 3);
  });
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find(file().string()), std::string::npos) << warnings_[0];
}

// Holds the file's lock from another connection, as a second copy of the game would.
class FileLock {
 public:
  explicit FileLock(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  ~FileLock() { release(); }
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A returning player whose file another program holds at the start sees their coins, and
// what they earn meanwhile reaches the file once it is free.
TEST_F(SqliteSettingsTest, AFileLockedAtTheStartIsReadAndWrittenBackOnceFree) {
  writeHealthyFile();
  const std::string before = readBytes(file());
  auto lock = std::make_unique<FileLock>(file());
  auto s = SqliteSettings::open(dataDir_, {std::chrono::milliseconds(100), std::chrono::milliseconds(0)});
  EXPECT_FALSE(s->inMemory());
  EXPECT_EQ(s->getInt("TotalCoins"), 250);
  EXPECT_EQ(s->getString("CurDate3"), "638700000000000000");
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find(file().string()), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[0].find("locked"), std::string::npos) << warnings_[0];
  s->setInt("TotalCoins", 300);
  s->setInt("PrivacyPolicyAccepted", 1);
  EXPECT_TRUE(s->holding());
  EXPECT_EQ(s->getInt("TotalCoins"), 300);
  lock.reset();
  EXPECT_TRUE(asideFiles(dataDir_).empty());
  EXPECT_TRUE(readBytes(file()) == before) << "the locked file was changed";

  s->setInt("tiltPlayTimes", 2);  // the next change finds the file free
  EXPECT_FALSE(s->holding());
  s.reset();
  EXPECT_EQ(warnings_.size(), 1u);
  auto again = open();
  EXPECT_EQ(again->getInt("TotalCoins"), 300);
  EXPECT_EQ(again->getInt("PrivacyPolicyAccepted"), 1);
  EXPECT_EQ(again->getInt("tiltPlayTimes"), 2);
  EXPECT_EQ(again->getFloat("ratio"), 0.5f);
}

// Another program's open write transaction, taken in the middle of a session.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~WriteLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

// What the session wrote must never read back as the old value, nor be lost at the end: a
// refused change waits in memory with every other value and goes to the file when it can.
TEST_F(SqliteSettingsTest, ChangesTheFileRefusesMidSessionAreHeldAndWrittenBack) {
  auto s = SqliteSettings::open(dataDir_, {std::chrono::milliseconds(2000), std::chrono::milliseconds(0)});
  s->setInt("TotalCoins", 250);
  {
    WriteLock other(file());
    s->setInt("TotalCoins", 300);
    s->transact([&] { s->setInt("TotalCoins", s->getInt("TotalCoins") + 5); });
    s->setString("CurDate3", "638700000000000001");
    s->deleteKey("never-stored");
    EXPECT_TRUE(s->holding());
    EXPECT_EQ(s->getInt("TotalCoins"), 305);
    EXPECT_EQ(s->getString("CurDate3"), "638700000000000001");
    ASSERT_EQ(warnings_.size(), 1u);  // one line for the whole spell
    EXPECT_NE(warnings_[0].find("kept in memory"), std::string::npos) << warnings_[0];
  }
  s->setInt("tiltPlayTimes", 1);
  EXPECT_FALSE(s->holding());
  {
    WriteLock other(file());
    s->setInt("TotalCoins", 400);  // a second spell, told again
  }
  EXPECT_EQ(warnings_.size(), 2u);
  s.reset();  // the end of the session writes back what was held
  EXPECT_EQ(warnings_.size(), 2u);
  auto again = open();
  EXPECT_EQ(again->getInt("TotalCoins"), 400);
  EXPECT_EQ(again->getString("CurDate3"), "638700000000000001");
  EXPECT_EQ(again->getInt("tiltPlayTimes"), 1);
}

// The game runs on a small disk that fills up mid-session; space is freed while it still
// runs; at the next start every value of the session is there.
TEST_F(SqliteSettingsTest, AFullDiskMidSessionLosesNothing) {
  const fs::path mount = tmp_.path() / "small-disk";
  fs::create_directories(mount);
  if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << std::strerror(errno);
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mount};
  dataDir_ = mount / "quorvane";
  const fs::path filler = mount / "filler";
  {
    auto s = SqliteSettings::open(dataDir_, {std::chrono::milliseconds(2000), std::chrono::milliseconds(0)});
    ASSERT_FALSE(s->inMemory());
    s->setInt("TotalCoins", 250);
    s->setString("CurDate3", "638700000000000000");
    {
      std::ofstream fill(filler, std::ios::binary);
      const std::string block(4096, 'x');
      while (fill.write(block.data(), block.size()) && fill.flush()) {
      }
    }
    for (int i = 0; i < 50; ++i) s->setString("history-" + std::to_string(i), std::string(500, 'a' + i % 26));
    s->setInt("TotalCoins", 1250);
    EXPECT_TRUE(s->holding());
    EXPECT_EQ(s->getInt("TotalCoins"), 1250);
    ASSERT_EQ(warnings_.size(), 1u);
    fs::remove(filler);
  }
  EXPECT_EQ(warnings_.size(), 1u) << warnings_.back();  // nothing was left unwritten at the end
  auto again = SqliteSettings::open(dataDir_, {});
  EXPECT_EQ(again->getInt("TotalCoins"), 1250);
  EXPECT_EQ(again->getString("CurDate3"), "638700000000000000");
  EXPECT_EQ(again->getString("history-49"), std::string(500, 'a' + 49 % 26));
  EXPECT_EQ(again->all().size(), 52u);
}

// A second game on the same folder reads what the first stored, and never writes over it:
// the two would otherwise each write back their own balance, and coins would vanish.
TEST_F(SqliteSettingsTest, ASecondStoreOnTheFolderReadsButNeverWrites) {
  auto first = open();
  first->setInt("TotalCoins", 100);
  auto second = open();
  EXPECT_TRUE(second->inMemory());
  EXPECT_EQ(second->getInt("TotalCoins"), 100);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("another Quorvane is using the data folder"), std::string::npos) << warnings_[0];
  for (int press = 0; press < 200; ++press) {
    for (SqliteSettings* s : {first.get(), second.get()})
      s->transact([&] { s->setInt("TotalCoins", s->getInt("TotalCoins") + 10); });
  }
  EXPECT_EQ(second->getInt("TotalCoins"), 2100);  // its own session goes on in memory
  second.reset();
  first.reset();
  auto again = open();
  EXPECT_EQ(again->getInt("TotalCoins"), 2100);
  EXPECT_EQ(warnings_.size(), 1u);
}

// Without the folder lock (a browser), a change made through the file by someone else between
// two of ours is not written over: the read of a read-modify-write happens under the lock.
TEST_F(SqliteSettingsTest, ATransactionReadsTheFileUnderItsWriteLock) {
  SqliteSettings::Options unlocked;
  unlocked.lockFolder = false;
  auto s = SqliteSettings::open(dataDir_, unlocked);
  s->setInt("TotalCoins", 100);
  execRaw(file(), "UPDATE settings SET value = 150 WHERE key = 'TotalCoins'");
  s->transact([&] { s->setInt("TotalCoins", s->getInt("TotalCoins") + 10); });
  EXPECT_EQ(s->getInt("TotalCoins"), 160);
  // A change that throws halfway leaves nothing behind.
  EXPECT_THROW(s->transact([&] {
    s->setInt("TotalCoins", 0);
    throw std::runtime_error("bridge error");
  }),
               std::runtime_error);
  EXPECT_EQ(s->getInt("TotalCoins"), 160);
  s.reset();
  EXPECT_EQ(open()->getInt("TotalCoins"), 160);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SqliteSettingsTest, ALockReleasedWithinTheBusyTimeoutIsWaitedFor) {
  writeHealthyFile();
  std::atomic<bool> locked{false};
  std::thread holder([&] {
    FileLock lock(file());
    locked = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  while (!locked) std::this_thread::yield();
  auto s = open(std::chrono::milliseconds(5000));
  holder.join();
  EXPECT_FALSE(s->inMemory());
  EXPECT_EQ(s->getInt("TotalCoins"), 250);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SqliteSettingsTest, AnEmptyFileIsTakenAsANewStore) {
  fs::create_directories(dataDir_);
  writeBytes(file(), "");
  auto s = open();
  EXPECT_FALSE(s->inMemory());
  s->setInt("TotalCoins", 5);
  EXPECT_TRUE(asideFiles(dataDir_).empty());
  EXPECT_TRUE(warnings_.empty());
}

TEST(SqliteSettingsMemory, BehavesLikeTheFileStore) {
  auto s = SqliteSettings::openInMemory();
  EXPECT_TRUE(s->inMemory());
  s->setInt("i", 1);
  s->setString("s", "x");
  EXPECT_EQ(s->getFloat("i", 3), 3);
  EXPECT_EQ(s->all().size(), 2u);
}

}  // namespace
