// Which settings store the program opens.
#include "app/settings_factory.h"

namespace qv {

std::unique_ptr<SettingsStore> openGameSettings(const std::filesystem::path& dataDir) {
  // The SQLite store never throws: a damaged or locked file costs one log line
  // and the run goes on, as the game on a phone would.
  return openSqliteSettings(dataDir);
}

}  // namespace qv
