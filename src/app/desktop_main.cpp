// The desktop game as the program starts it: the command line's options turned
// into a window, the game's settings and content, and the frame loop.
#ifdef QV_HAVE_DESKTOP

#include <cstdio>
#include <iostream>

#include "app/ad_server_choice.h"
#include "app/app_main.h"
#include "app/game_seed.h"
#include "app/settings_factory.h"
#include "content/content.h"
#include "desktop/desktop_game.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/services/analytics.h"
#include "platform/services/url_opener.h"

namespace qv {

int runDesktop(const AppOptions& o) {
  std::string why;
  if (!SdlWindow::displayAvailable(&why)) {
    std::cerr << "quorvane: cannot open a window: " << why
              << "\nWithout a display, run the game headless (quorvane --headless --scene highWayGameplay "
                 "--seconds 10 --autopilot), or in a virtual display: xvfb-run -a quorvane ...\n";
    return kExitCannotStart;
  }
  if (o.script || o.autopilot || o.tour)
    std::cerr << "quorvane: warning: --script, --autopilot and --tour run headless only (add --headless); ignored\n";
  const std::optional<std::filesystem::path> prepared = prepareDataDir(o.dataDir, std::cerr);
  if (!prepared) return kExitCannotStart;
  const std::filesystem::path& dir = *prepared;

  resetProcessState();
  std::unique_ptr<LocalAdServer> adServer;
  if (!chooseAdServer(o.adServer, adServer, &why)) {
    std::cerr << "quorvane: --ad-server: " << why << "\n";
    return kExitCannotStart;
  }
  DesktopConfig c;
  c.window.width = o.screenWidth;
  c.window.height = o.screenHeight;
  c.scene = o.scene;
  const std::uint64_t seed = windowSeed(o.seed);
  c.seed = seed;
  c.dataDir = dir;
  c.seconds = o.seconds;
  if (o.screenshot) {
    // A screenshot run is reproducible: fixed frames, no waiting for the display.
    // Named on the command line, so relative to where the program was started,
    // not to the data folder the game's own screenshots go to.
    c.screenshot = std::filesystem::absolute(*o.screenshot).string();
    c.screenshotAt = o.screenshotAt;
    c.fixedDelta = o.dt;
    c.window.vsync = false;
  }
  DesktopHooks hooks;
  hooks.configure = [&](Engine& e) {
    e.set<SettingsStore>(openGameSettings(dir));
    e.set<Random>(std::make_unique<Random>(seed));
    e.set<Analytics>(std::make_unique<JsonlAnalytics>(dir));
    // Store pages open in the user's browser.
    e.set<UrlOpener>(std::make_unique<XdgUrlOpener>());
  };
  hooks.content = [](Engine& e) { registerContent(e); };
  int status = kExitOk;
  {
    DesktopGame game(std::move(c), std::move(hooks));
    if (!game.open(why)) {
      std::cerr << "quorvane: " << why << "\n";
      status = kExitCannotStart;
    } else {
      status = game.run() == 0 ? kExitOk : kExitCommandFailed;
      if (o.stats) std::printf("stats: first-frame-seconds %.3f\n", game.firstFrameSeconds());
    }
  }
  resetProcessState();
  return status;
}

}  // namespace qv

#endif
