// Which settings store the program opens.
#include "app/settings_factory.h"

#include "platform/log.h"

namespace qv {

std::unique_ptr<SettingsStore> openGameSettings(const std::filesystem::path& dataDir) {
  // TODO(settings): return openSqliteSettings(dataDir) once the SQLite store is
  // on main; until then settings live in memory and are lost at exit.
  logWarning("settings are kept in memory for now, not in " + (dataDir / "settings.db").string());
  return std::make_unique<MemorySettings>();
}

}  // namespace qv
