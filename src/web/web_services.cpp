// The page's side of settings sync, URL opening and the device queries.
#include "web/web_services.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/sqlite_settings.h"

namespace qv {

namespace {

EM_JS(void, qvSyncData, (), { Module.qvStorage.sync(); });
EM_JS(void, qvOpenTab, (const char* url), {
  // noopener: the new tab's window.opener is null, so it cannot reach or
  // navigate the game's page.
  window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
EM_JS(char*, qvPageText, (int which), {
  const n = typeof navigator !== "undefined" ? navigator : {};
  const text = which == 0 ? (n.language || "") : which == 1 ? (n.userAgent || "") : (n.platform || "");
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

std::string pageText(int which) {
  char* raw = qvPageText(which);
  std::string s = raw ? raw : "";
  std::free(raw);
  return s;
}

// A random identifier made once and kept in the data folder: a page cannot
// read anything of the machine's own to hash, and should not.
std::string storedDeviceId() {
  const std::filesystem::path file = std::filesystem::path(kWebDataDir) / "device-id";
  {
    std::ifstream in(file);
    std::string id;
    if (in >> id && id.size() == 32) return id;
  }
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[rd() & 15];
  std::ofstream(file) << id << '\n';
  requestDataSync();
  return id;
}

}  // namespace

void requestDataSync() { qvSyncData(); }

std::unique_ptr<SettingsStore> openWebSettings(bool persistent) {
  if (!persistent) {
    logWarning("settings: this page may not store anything (private window or storage refused); "
               "the session keeps its settings in memory");
    return SqliteSettings::openInMemory();
  }
  // One page is the only writer of its folder, and the browser's file system
  // has no locks to take.
  SqliteSettings::Options options;
  options.lockFolder = false;
  return std::make_unique<SyncedSettings>(SqliteSettings::open(kWebDataDir, options));
}

void WebUrlOpener::launch(const std::string& url) { qvOpenTab(url.c_str()); }

HostDevice::HostDevice() {
  // "de-DE" as the locale name "de_DE".
  std::string tag = pageText(0);
  for (char& c : tag)
    if (c == '-') c = '_';
  language_ = languageNameOfLocale(tag);
  os_ = "Web (" + pageText(2) + ") " + pageText(1);
  model_ = "Browser";
  id_ = storedDeviceId();
}

}  // namespace qv
