// Xvfb is started with -displayfd so that it picks a free display number
// itself: test processes run in parallel.
#include "desktop/display.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "desktop/sdl_window.h"

namespace qvtest {
namespace {

pid_t gXvfb = 0;

void stopXvfb() {
  if (gXvfb > 0) {
    kill(gXvfb, SIGTERM);
    waitpid(gXvfb, nullptr, 0);
    gXvfb = 0;
  }
}

bool startXvfb(std::string& why) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) {
    why = "no display and no Xvfb (install xvfb, or run under xvfb-run)";
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why = "pipe failed";
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // A test that crashes takes its display with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 2);
    const std::string fd = std::to_string(fds[1]);
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    why = "fork failed";
    return false;
  }
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    waitpid(pid, nullptr, 0);
    why = "Xvfb did not start";
    return false;
  }
  gXvfb = pid;
  std::atexit(stopXvfb);
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

}  // namespace

bool ensureDisplay(std::string& why) {
  static int state = 0;  // 0 unknown, 1 yes, 2 no
  static std::string reason;
  if (state == 0) {
    // The tests never need a sound card: the dummy driver keeps real time.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* d = std::getenv("DISPLAY");
    bool ok = (d && *d) || startXvfb(reason);
    if (ok && !qv::SdlWindow::displayAvailable(&reason)) ok = false;
    if (ok) {
      // The GL driver stays loaded for the whole test process. Mesa and the
      // X libraries keep a few allocations until exit; loaded, they name their
      // library in the sanitizer's leak report and are suppressed there.
      SDL_InitSubSystem(SDL_INIT_VIDEO);
      SDL_GL_LoadLibrary(nullptr);
    }
    state = ok ? 1 : 2;
  }
  why = reason;
  return state == 1;
}

}  // namespace qvtest
