#include "desktop/gl_front_end.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "desktop/desktop_vantor_ads_sdk.h"
#include "desktop/gl_capture.h"
#include "desktop/gl_overlay.h"
#include "desktop/gl_renderer.h"
#include "desktop/gl_resources.h"
#include "platform/core/engine.h"
#include "platform/core/java_bridge.h"
#include "platform/physics/physics_world.h"
#include "platform/render/screen.h"
#include "platform/render/visibility_system.h"
#include "platform/services/desktop_host_activity.h"
#include "platform/sound/audio_system.h"
#include "platform/tweens/tween_system.h"
#include "platform/widgets/gui_system.h"
#include "platform/widgets/widget_system.h"

namespace qv {

GlPasses installGlFrontEnd(Engine& e, GlResources& resources, GlFrame& frame, std::uint64_t seed) {
  installPresentationSystems(e);
  // The pointer reaches widget buttons and the immediate GUI through the input.
  e.get<WidgetSystem>().setFollowInput(true);
  // The game's widgets are laid out for 800 x 480 and grow with the picture.
  e.get<WidgetSystem>().setReferenceSize({static_cast<float>(Screen::kDefaultWidth),
                                          static_cast<float>(Screen::kDefaultHeight)});
  e.get<GuiSystem>().setFollowInput(true);
  GlPasses passes;
  auto renderer = std::make_unique<GlRenderer>(resources, frame);
  passes.renderer = renderer.get();
  e.get<VisibilitySystem>().setBackend(std::move(renderer));
  passes.overlay = &e.set<GlOverlay>(std::make_unique<GlOverlay>(e, resources, frame));
  // Systems join the frame only from outside it: the ones the scenes reach
  // for are in place before the first tick.
  e.get<PhysicsWorld>();
  e.get<TweenSystem>();
  e.get<AudioSystem>();
  // A sized shot is drawn apart, so the picture never changes shape for it and
  // is always one whole frame.
  e.get<Screen>().screenshotWriter = [&e, &frame, passes](const ScreenshotRequest& shot) {
    if (shot.width > 0)
      return writePng(shot.path, drawPictureApart(e, *passes.renderer, *passes.overlay, frame, shot.width, shot.height));
    return writePng(shot.path, readBackPicture(frame));
  };
  // Vantor Ads in test mode shows its ads on the picture; a front end may put
  // another SDK in place.
  e.set<VantorAdsSdk>(std::make_unique<DesktopVantorAdsSdk>(e, seed));
  return passes;
}

void layoutPicture(Engine& e, GlFrame& frame, int drawableWidth, int drawableHeight, int pictureWidth,
                   int pictureHeight) {
  frame.windowWidth = std::max(drawableWidth, 1);
  frame.windowHeight = std::max(drawableHeight, 1);
  frame.box = Letterbox::fit(frame.windowWidth, frame.windowHeight, pictureWidth, pictureHeight);
  // The game lays itself out against its picture, not the drawable with its bars.
  const float w = static_cast<float>(frame.box.width), h = static_cast<float>(frame.box.height);
  e.get<Screen>().setSize(frame.box.width, frame.box.height);
  e.get<WidgetSystem>().setScreenSize(w, h);
  e.get<GuiSystem>().setScreenSize(w, h);
}

Picture readBackPicture(const GlFrame& frame) {
  glReadBuffer(GL_BACK);
  return readPixels(frame.box.x, frame.windowHeight - frame.box.y - frame.box.height, frame.box.width,
                    frame.box.height);
}

std::shared_ptr<DesktopHostActivity> installHostWithLeaderboards(Engine& e, GlOverlay& overlay,
                                                                 const std::filesystem::path& dataDir) {
  auto host = DesktopHostActivity::install(e.get<JavaBridge>(), dataDir);
  // The listener lives in the host; a weak handle keeps the two from holding each other.
  host->setShowLeaderboardsListener([weak = std::weak_ptr<DesktopHostActivity>(host), &overlay] {
    auto h = weak.lock();
    if (!h) return;
    h->takeShowLeaderboardsRequest();
    std::vector<std::pair<std::string, int>> rows(h->leaderboards().begin(), h->leaderboards().end());
    overlay.showLeaderboards(std::move(rows));
  });
  return host;
}

bool startFirstScene(Engine& e, const std::optional<std::string>& scene, std::string& error) {
  if (e.scenes().size() == 0) {
    error = "this build has no scenes (the content registered none)";
    return false;
  }
  int index = 0;
  if (scene) {
    auto found = e.scenes().resolve(*scene);
    if (!found) {
      error = "no scene named '" + *scene + "'";
      return false;
    }
    index = *found;
  }
  if (!e.start(index)) {
    error = "the scene '" + e.scenes().name(index) + "' could not be started";
    return false;
  }
  return true;
}

}  // namespace qv
