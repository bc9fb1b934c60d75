// The program's entry: the desktop game, or with --headless the scenario runner.
#pragma once

#include <iosfwd>

#include "app/app_options.h"

namespace qv {

// main() without the process: tests call it with their own streams.
[[nodiscard]] int appMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

#ifdef QV_HAVE_DESKTOP
// The desktop game (window, renderer, audio); provided with the desktop front end.
int runDesktop(const AppOptions& options);
#endif

}  // namespace qv
