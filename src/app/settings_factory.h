// The stored settings the game uses, in its data folder.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "platform/core/settings.h"

namespace qv {

// The store in `dataDir` (which must exist), for the desktop game and the runner.
[[nodiscard]] std::unique_ptr<SettingsStore> openGameSettings(const std::filesystem::path& dataDir);

// The data folder `chosen` names (else the user's), created when missing; empty,
// with the reason written to `err`, when it cannot be used.
[[nodiscard]] std::optional<std::filesystem::path> prepareDataDir(const std::optional<std::filesystem::path>& chosen,
                                                                  std::ostream& err);

}  // namespace qv
