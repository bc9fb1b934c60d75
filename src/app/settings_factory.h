// The stored settings the game uses, in its data folder.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/settings.h"

namespace qv {

// The store in `dataDir` (which must exist), for the desktop game and the runner.
[[nodiscard]] std::unique_ptr<SettingsStore> openGameSettings(const std::filesystem::path& dataDir);

}  // namespace qv
