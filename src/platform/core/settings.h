// Stored settings: typed values by key that survive a restart.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qv {

using SettingValue = std::variant<int, float, std::string>;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // A key stored with another type reads as the default.
  [[nodiscard]] virtual int getInt(std::string_view key, int def = 0) const = 0;
  [[nodiscard]] virtual float getFloat(std::string_view key, float def = 0) const = 0;
  [[nodiscard]] virtual std::string getString(std::string_view key, std::string_view def = {}) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  [[nodiscard]] virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;
  // Every stored key with its value, for the state dump.
  [[nodiscard]] virtual std::map<std::string, SettingValue> all() const = 0;
  // Runs `change` (reads and writes of this store) as one transaction: its reads see the
  // stored values as they are at that moment, and its writes are stored together or not at
  // all. Nested calls join the outer one.
  virtual void transact(const std::function<void()>& change) { change(); }
};

// In memory, for unit tests.
class MemorySettings final : public SettingsStore {
 public:
  [[nodiscard]] int getInt(std::string_view key, int def = 0) const override;
  [[nodiscard]] float getFloat(std::string_view key, float def = 0) const override;
  [[nodiscard]] std::string getString(std::string_view key, std::string_view def = {}) const override;
  void setInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
  void setFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
  void setString(std::string_view key, std::string_view value) override { values_[std::string(key)] = std::string(value); }
  [[nodiscard]] bool hasKey(std::string_view key) const override { return values_.count(std::string(key)) > 0; }
  void deleteKey(std::string_view key) override { values_.erase(std::string(key)); }
  void deleteAll() override { values_.clear(); }
  [[nodiscard]] std::map<std::string, SettingValue> all() const override { return values_; }

 private:
  std::map<std::string, SettingValue> values_;
};

}  // namespace qv
