// Chooses between the desktop game and the headless runner.
#include "app/app_main.h"

#include <ostream>

#include "app/command_line.h"
#include "app/scenario_runner.h"

namespace qv {

// Reads the command line first and returns at once if that gives a status, including 0 after
// --help; otherwise --headless selects the runner, and without it a build lacking the desktop
// reports kExitCannotStart.
int appMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  AppOptions options;
  if (auto status = parseCommandLine(argc, argv, options, out, err)) return *status;
  if (options.headless) return runHeadless(options, out, err);
#ifdef QV_HAVE_DESKTOP
  return runDesktop(options);
#else
  err << "quorvane: the desktop front end is not built into this program; run with --headless\n";
  return kExitCannotStart;
#endif
}

}  // namespace qv
