// Which settings store the program opens.
#include "app/settings_factory.h"

#include <ostream>

#include "platform/core/log.h"
#include "platform/services/data_files.h"
#include "platform/services/sqlite_settings.h"

namespace qv {

std::unique_ptr<SettingsStore> openGameSettings(const std::filesystem::path& dataDir) {
  // The SQLite store never throws: a damaged or locked file costs one log line
  // and the run goes on, as the game on a phone would.
  return openSqliteSettings(dataDir);
}

std::optional<std::filesystem::path> prepareDataDir(const std::optional<std::filesystem::path>& chosen,
                                                    std::ostream& err) {
  const std::filesystem::path dir = chosen ? *chosen : defaultDataDir();
  if (std::string error; !createDataFolder(dir, error)) {
    err << "quorvane: cannot use the data folder " << escapeControls(dir.string()) << ": " << error << "\n";
    return std::nullopt;
  }
  return dir;
}

}  // namespace qv
