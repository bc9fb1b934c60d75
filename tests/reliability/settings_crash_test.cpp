// The settings file under sudden death: a child process writes the way the game does and
// tells the parent through a pipe, before and after each write; the parent kills it with
// SIGKILL at a random moment, then checks the file on its own connection. A player's coins,
// purchases and daily-bonus date must never be lost nor half written, however the game ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/services/sqlite_settings.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, qv::SettingValue>;

// Kills land anywhere from the child's first open (recovery of the log the previous child
// left) to deep into a burst of writes.
constexpr std::chrono::microseconds kLongestLife{12000};
// A child that has not written by then is killed all the same.
constexpr std::chrono::seconds kSlowestStart{5};
// The child's own exit code when the store reported a failure: an unacknowledged failure
// would make every later check meaningless.
constexpr int kWriterFailed = 86;

enum class Op : std::uint8_t { SetInt, SetString, SetLong, DeleteAll };

// A text of 40 to 940 bytes made from a number, so that a record can name it in 4 bytes.
std::string longText(std::int32_t n) {
  const auto u = static_cast<std::uint32_t>(n);
  return std::to_string(u) + std::string(40 + u % 900, static_cast<char>('a' + u % 26));
}

struct CrashCase {
  const char* name;
  int kills;
  // Values stored before the first kill, and rewritten at random with texts of changing
  // length, so that one write splits and merges pages instead of touching a single one.
  int grownTo;
  int clearAllPercent;  // of the game's own writes
};
void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

enum class Phase : std::uint8_t { Intent, Done };

// One pipe write each; shorter than PIPE_BUF, so a record arrives whole or not at all.
struct Record {
  std::uint32_t seq = 0;
  Phase phase = Phase::Intent;
  Op op = Op::SetInt;
  std::int32_t number = 0;
  char key[26] = {};
  char text[26] = {};
};
static_assert(sizeof(Record) < PIPE_BUF);

struct Write {
  Op op = Op::SetInt;
  std::string key;
  qv::SettingValue value;
};

void apply(const Write& w, Values& values) {
  if (w.op == Op::DeleteAll)
    values.clear();
  else
    values[w.key] = w.value;
}

// The writes of a play session: runs banking coins, purchases (a deduct, then the key),
// the daily-bonus date at every menu visit, the tilt hint, the consent, and now and then
// the shop's clear-all.
Write nextWrite(std::mt19937_64& rng, const qv::SettingsStore& store, const CrashCase& c) {
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  if (c.grownTo > 0 && below(2) == 0)
    return {Op::SetLong, "history-" + std::to_string(below(c.grownTo)), static_cast<std::int32_t>(rng())};
  const int roll = below(100);
  if (roll < c.clearAllPercent) return {Op::DeleteAll, {}, 0};
  if (roll < 50) return {Op::SetInt, "TotalCoins", store.getInt("TotalCoins") + 1 + below(60)};
  if (roll < 58) return {Op::SetInt, "TotalCoins", store.getInt("TotalCoins") - 500 * (1 + below(4))};
  if (roll < 66) return {Op::SetInt, "iscar" + std::to_string(1 + below(5)) + "Purchased", 1};
  if (roll < 90) {
    // A local moment in 100 ns ticks since year 1, with the local-time mark in the top bits.
    const std::uint64_t ticks = 638000000000000000ULL + rng() % 10000000000000000ULL;
    return {Op::SetString, "CurDate3", std::to_string(static_cast<std::int64_t>(ticks | (1ULL << 63)))};
  }
  if (roll < 96) return {Op::SetInt, "tiltPlayTimes", store.getInt("tiltPlayTimes") + 1};
  return {Op::SetInt, "PrivacyPolicyAccepted", 1};
}

template <size_t N>
void copyField(char (&field)[N], const std::string& s) {
  std::memcpy(field, s.data(), std::min(s.size(), N - 1));
}

void send(int fd, const Record& r) {
  if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(kWriterFailed + 1);
}

[[noreturn]] void runWriter(const fs::path& dir, int fd, std::uint64_t seed, const CrashCase& c) {
  // Any warning means a write (or the open) did not do what the caller was told it did.
  qv::setLogSink([](qv::LogLevel level, std::string_view message) {
    if (level == qv::LogLevel::Info) return;
    const std::string line = "writer: " + std::string(message) + "\n";
    [[maybe_unused]] auto n = ::write(2, line.data(), line.size());
    _exit(kWriterFailed);
  });
  auto store = qv::SqliteSettings::open(dir, {});
  if (store->inMemory()) _exit(kWriterFailed);
  std::mt19937_64 rng(seed);
  for (std::uint32_t seq = 1;; ++seq) {
    const Write w = nextWrite(rng, *store, c);
    Record r;
    r.seq = seq;
    r.op = w.op;
    copyField(r.key, w.key);
    if (const int* n = std::get_if<int>(&w.value)) r.number = *n;
    if (const auto* s = std::get_if<std::string>(&w.value)) copyField(r.text, *s);
    send(fd, r);
    switch (w.op) {
      case Op::SetInt:
        store->setInt(w.key, std::get<int>(w.value));
        break;
      case Op::SetString:
        store->setString(w.key, std::get<std::string>(w.value));
        break;
      case Op::SetLong:
        store->setString(w.key, longText(std::get<int>(w.value)));
        break;
      case Op::DeleteAll:
        store->deleteAll();
        break;
    }
    r.phase = Phase::Done;
    send(fd, r);
  }
}

Write fromRecord(const Record& r) {
  Write w{r.op, std::string(r.key, strnlen(r.key, sizeof r.key)), r.number};
  if (r.op == Op::SetString) w.value = std::string(r.text, strnlen(r.text, sizeof r.text));
  if (r.op == Op::SetLong) w.value = longText(r.number);
  return w;
}

// What the parent learnt from one child's life.
struct Life {
  std::vector<Write> acknowledged;
  std::optional<Write> inFlight;  // announced, never acknowledged
  int status = 0;
};

// Lets the child run for `life`, counted from the fork or, with `fromFirstWrite`, from its
// first record (so that a slow start, as under the sanitizers, still leaves time to write),
// reading its records meanwhile so that it never blocks on a full pipe.
Life runAndKill(const fs::path& dir, std::chrono::microseconds life, bool fromFirstWrite, std::uint64_t seed,
                const CrashCase& c) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::cout.flush();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::close(fds[0]);
    runWriter(dir, fds[1], seed, c);
  }
  ::close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);

  std::string bytes;
  auto drain = [&] {
    char buf[8192];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
    return n == 0;  // end of file: every writer is gone
  };
  auto until = std::chrono::steady_clock::now() + (fromFirstWrite ? std::chrono::microseconds(kSlowestStart) : life);
  for (;;) {
    if (fromFirstWrite && !bytes.empty()) {
      until = std::chrono::steady_clock::now() + life;
      fromFirstWrite = false;
    }
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) break;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    pollfd p{fds[0], POLLIN, 0};
    if (ppoll(&p, 1, &wait, nullptr) > 0 && drain()) break;  // the child died on its own
  }
  ::kill(pid, SIGKILL);
  Life out;
  waitpid(pid, &out.status, 0);
  fcntl(fds[0], F_SETFL, 0);
  drain();
  ::close(fds[0]);

  if (bytes.size() % sizeof(Record) != 0) throw std::runtime_error("a torn record on the pipe");
  for (size_t at = 0; at < bytes.size(); at += sizeof(Record)) {
    Record r;
    std::memcpy(&r, bytes.data() + at, sizeof r);
    if (r.phase == Phase::Intent) {
      out.inFlight = fromRecord(r);
    } else {
      out.acknowledged.push_back(*out.inFlight);
      out.inFlight.reset();
    }
  }
  return out;
}

struct Observed {
  std::string integrity;
  Values values;
  std::string error;
};

// Reads the file the way a fresh start would see it, on a connection of our own. When
// `keepLog` is set the connection leaves the write-ahead log as it found it, so that the
// next child has to recover it itself.
Observed observe(const fs::path& file, bool keepLog) {
  Observed out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    out.error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return out;
  }
  if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW)
      out.integrity += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &stmt, nullptr) != SQLITE_OK) {
    // Killed before the new file's table was committed: it reads as holding nothing.
    if (std::string_view(sqlite3_errmsg(db)) != "no such table: settings") out.error = sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      if (kind == "int")
        out.values[key] = sqlite3_column_int(stmt, 2);
      else
        out.values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

std::string show(const Values& values) {
  std::ostringstream s;
  for (const auto& [k, v] : values) {
    s << k << '=';
    std::visit([&](const auto& x) { s << x; }, v);
    s << ' ';
  }
  return s.str();
}

// Stores the missing long texts (all of them after a clear-all), so that the next clear-all
// has many pages to free again.
void grow(const fs::path& dir, int count, Values& expected) {
  const fs::path file = dir / qv::SqliteSettings::kFileName;
  if (!fs::exists(file)) qv::SqliteSettings::open(dir, {});  // the layout
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int i = 0; i < count; ++i) {
    const std::string key = "history-" + std::to_string(i), text = longText(i);
    if (expected.count(key)) continue;
    char* sql = sqlite3_mprintf("INSERT INTO settings VALUES(%Q, 'string', %Q)", key.c_str(), text.c_str());
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_free(sql);
    expected[key] = text;
  }
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

class SettingsCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(SettingsCrash, EveryAcknowledgedWriteSurvivesEveryKill) {
  const CrashCase& c = GetParam();
  qvtest::TempDir dir;
  const fs::path file = dir.path() / qv::SqliteSettings::kFileName;
  std::mt19937_64 rng(20261223);
  Values expected;
  int acknowledged = 0, inFlight = 0, inFlightLanded = 0, killedBeforeFirstWrite = 0;
  const auto started = std::chrono::steady_clock::now();

  for (int kill = 0; kill < c.kills; ++kill) {
    if (c.grownTo > 0) {
      ASSERT_NO_FATAL_FAILURE(grow(dir.path(), c.grownTo, expected));
    }
    const auto life = std::chrono::microseconds(rng() % (kLongestLife.count() + 1));
    const Life l = runAndKill(dir.path(), life, kill % 4 >= 2, rng(), c);
    ASSERT_TRUE(WIFSIGNALED(l.status) && WTERMSIG(l.status) == SIGKILL)
        << "kill " << kill << ": the writer stopped by itself (status " << l.status << ")";

    for (const Write& w : l.acknowledged) apply(w, expected);
    acknowledged += static_cast<int>(l.acknowledged.size());
    if (l.acknowledged.empty() && !l.inFlight) ++killedBeforeFirstWrite;
    if (!fs::exists(file)) {
      // Only before the very first file was ever made.
      ASSERT_TRUE(expected.empty() && l.acknowledged.empty()) << "kill " << kill << ": the file is gone";
      continue;
    }

    const Observed seen = observe(file, kill % 2 == 1);
    ASSERT_EQ(seen.error, "") << "kill " << kill;
    ASSERT_EQ(seen.integrity, "ok") << "kill " << kill;
    Values landed = expected;
    if (l.inFlight) {
      ++inFlight;
      apply(*l.inFlight, landed);
    }
    if (seen.values == landed && l.inFlight) {
      ++inFlightLanded;
      expected = landed;
    }
    ASSERT_TRUE(seen.values == expected || seen.values == landed)
        << "kill " << kill << " after " << l.acknowledged.size()
        << " acknowledged writes\n  stored:   " << show(seen.values) << "\n  expected: " << show(expected)
        << "\n  or:       " << show(landed);
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << c.name << ": kills survived: " << c.kills << ", acknowledged writes: " << acknowledged
            << ", killed mid-write: " << inFlight << " (" << inFlightLanded << " of them landed)"
            << ", killed before the first write: " << killedBeforeFirstWrite << ", " << seconds << " s\n";
  RecordProperty("acknowledged_writes", acknowledged);
  RecordProperty("killed_mid_write", inFlight);
  // A run where the kills never caught a write in the act proves little.
  EXPECT_GT(inFlight, c.kills / 10);
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsCrash,
                         ::testing::Values(CrashCase{"GameKeys", 1000, 0, 2},
                                           CrashCase{"GrownToManyPages", 300, 1000, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
