// A memory store that remembers which transaction each read and write of the game belonged
// to, for tests of what must be stored together.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/settings.h"

namespace qvtest {

// Wraps a memory store and writes down each logged read or write, tagged with the transaction open
// at that moment, before passing it on. A test runs game code against it, then compares the
// transaction numbers in accesses(): entries sharing a non-zero number were made under one
// outermost transact call.
class TransactionLog final : public qv::SettingsStore {
 public:
  struct Access {
    std::string what;  // "read KEY" or "write KEY"
    int transaction;   // 0 outside any; else the outermost transaction's number, from 1
  };

  [[nodiscard]] int getInt(std::string_view key, int def = 0) const override {
    note("read", key);
    return values_.getInt(key, def);
  }
  [[nodiscard]] float getFloat(std::string_view key, float def = 0) const override {
    note("read", key);
    return values_.getFloat(key, def);
  }
  [[nodiscard]] std::string getString(std::string_view key, std::string_view def = {}) const override {
    note("read", key);
    return values_.getString(key, def);
  }
  void setInt(std::string_view key, int value) override {
    note("write", key);
    values_.setInt(key, value);
  }
  void setFloat(std::string_view key, float value) override {
    note("write", key);
    values_.setFloat(key, value);
  }
  void setString(std::string_view key, std::string_view value) override {
    note("write", key);
    values_.setString(key, value);
  }
  // Not logged, like all(), so a mere existence check leaves no entry.
  [[nodiscard]] bool hasKey(std::string_view key) const override { return values_.hasKey(key); }
  void deleteKey(std::string_view key) override {
    // A deletion is logged as a write and looks the same as a set; deleteAll uses "*" as its key.
    note("write", key);
    values_.deleteKey(key);
  }
  void deleteAll() override {
    note("write", "*");
    values_.deleteAll();
  }
  [[nodiscard]] std::map<std::string, qv::SettingValue> all() const override { return values_.all(); }
  void transact(const std::function<void()>& change) override {
    // Only the outermost call takes a new number: a transact nested in transaction 1 stays 1, and
    // the next separate one is 2.
    if (depth_++ == 0) current_ = ++count_;
    change();
    if (--depth_ == 0) current_ = 0;
  }

  [[nodiscard]] const std::vector<Access>& accesses() const { return accesses_; }
  // Drops the entries but keeps the numbering, so later transactions continue from the last
  // number.
  void clear() { accesses_.clear(); }

 private:
  void note(const char* kind, std::string_view key) const {
    accesses_.push_back({std::string(kind) + " " + std::string(key), current_});
  }

  qv::MemorySettings values_;
  // Mutable because the const getters log too.
  mutable std::vector<Access> accesses_;
  int depth_ = 0, count_ = 0, current_ = 0;
};

}  // namespace qvtest
