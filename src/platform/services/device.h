// Device queries: what the ad server is told about the device, and whether the
// network can be reached.
#pragma once

#include <string>
#include <string_view>

namespace qv {

class Device {
 public:
  virtual ~Device() = default;
  // The system language by its English name (English, German, ChineseSimplified, ...).
  [[nodiscard]] virtual std::string systemLanguage() const = 0;
  [[nodiscard]] virtual std::string operatingSystem() const = 0;
  [[nodiscard]] virtual std::string deviceModel() const = 0;
  // Stable for this machine and app, and a salted hash: never the raw machine id.
  [[nodiscard]] virtual std::string deviceUniqueIdentifier() const = 0;
  [[nodiscard]] virtual std::string productName() const = 0;

  // Reachability is what the scenario runner's "network on|off" sets; a device
  // starts reachable.
  [[nodiscard]] bool networkReachable() const noexcept { return reachable_; }
  void setNetworkReachable(bool on) noexcept { reachable_ = on; }

 private:
  bool reachable_ = true;
};

// The machine the game runs on.
class HostDevice final : public Device {
 public:
  HostDevice();
  [[nodiscard]] std::string systemLanguage() const override { return language_; }
  [[nodiscard]] std::string operatingSystem() const override { return os_; }
  [[nodiscard]] std::string deviceModel() const override { return model_; }
  [[nodiscard]] std::string deviceUniqueIdentifier() const override { return id_; }
  [[nodiscard]] std::string productName() const override { return "Quorvane"; }

 private:
  std::string language_, os_, model_, id_;
};

// Fixed answers, for tests.
class FixedDevice final : public Device {
 public:
  std::string language = "English";
  std::string os = "TestOS 1.0";
  std::string model = "Test Model";
  std::string uniqueId = "0123456789abcdef";
  std::string product = "Quorvane";
  [[nodiscard]] std::string systemLanguage() const override { return language; }
  [[nodiscard]] std::string operatingSystem() const override { return os; }
  [[nodiscard]] std::string deviceModel() const override { return model; }
  [[nodiscard]] std::string deviceUniqueIdentifier() const override { return uniqueId; }
  [[nodiscard]] std::string productName() const override { return product; }
};

// The English name of the language of a POSIX locale name ("de_DE.UTF-8" ->
// "German", "zh_TW" -> "ChineseTraditional"); "Unknown" for one not listed.
[[nodiscard]] std::string languageNameOfLocale(std::string_view locale);
// Lowercase hex SHA-256 of salt and machine id.
[[nodiscard]] std::string saltedDeviceHash(std::string_view machineId);

}  // namespace qv
