// The browser's answers to the engine's services: settings that reach the
// page's persistent store after every completed write, the URL opener, and
// the page's side of the device queries.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/settings.h"
#include "platform/services/url_opener.h"

namespace qv {

// Where the page mounts its IndexedDB-backed folder (quorvane.html).
inline constexpr const char* kWebDataDir = "/data";

// Asks the page to copy the data folder to IndexedDB; calls made while a copy
// runs are folded into one more copy after it.
void requestDataSync();

// The SQLite store, each completed write followed by a sync request, so that a
// closed tab keeps every write the game was told had succeeded.
class SyncedSettings final : public SettingsStore {
 public:
  explicit SyncedSettings(std::unique_ptr<SettingsStore> store) : store_(std::move(store)) {}

  [[nodiscard]] int getInt(std::string_view key, int def = 0) const override { return store_->getInt(key, def); }
  [[nodiscard]] float getFloat(std::string_view key, float def = 0) const override {
    return store_->getFloat(key, def);
  }
  [[nodiscard]] std::string getString(std::string_view key, std::string_view def = {}) const override {
    return store_->getString(key, def);
  }
  void setInt(std::string_view key, int value) override { store_->setInt(key, value), requestDataSync(); }
  void setFloat(std::string_view key, float value) override { store_->setFloat(key, value), requestDataSync(); }
  void setString(std::string_view key, std::string_view value) override {
    store_->setString(key, value), requestDataSync();
  }
  [[nodiscard]] bool hasKey(std::string_view key) const override { return store_->hasKey(key); }
  void deleteKey(std::string_view key) override { store_->deleteKey(key), requestDataSync(); }
  void deleteAll() override { store_->deleteAll(), requestDataSync(); }
  [[nodiscard]] std::map<std::string, SettingValue> all() const override { return store_->all(); }

 private:
  std::unique_ptr<SettingsStore> store_;
};

// Opens the page's settings: on the persistent folder when the page could
// mount it, else (a private window, storage refused) in memory for the
// session, with one warning.
[[nodiscard]] std::unique_ptr<SettingsStore> openWebSettings(bool persistent);

// Opens addresses in a new tab that gets no handle on the game's page.
class WebUrlOpener final : public UrlOpener {
 protected:
  void launch(const std::string& url) override;
};

}  // namespace qv
