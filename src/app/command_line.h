// Reading the command line into AppOptions.
#pragma once

#include <optional>
#include <ostream>

#include "app/app_options.h"

namespace qv {

// Fills `options`; returns an exit status when the program should stop now
// (0 after --help or --version, kExitUsage after an error written to `err`).
[[nodiscard]] std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                                  std::ostream& out, std::ostream& err);

}  // namespace qv
