// Presses only give the click and the pressed look; every action waits for the
// release, and only the button under the pointer at release counts.
#include "menus/main_menu.h"

#include "ads/ad_engine.h"
#include "core/host_activity.h"
#include "core/menu_ray.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/widgets/gui.h"
#include "platform/widgets/scroll_bar.h"
#include "shell/orvelta_engine.h"

namespace {
// Runs the main menu by object name: a ray through uiCamera finds the button, faceOf turns its
// name into a place in menuButtonRenders, and MouseUp picks the action. "policy" and "Store" share
// face 1, while a name without a face, such as "about", gives -1 and gets the click without the
// pressed look. update() passes on the pointer, and onGUI() supplies the isDrag flag that MouseUp
// checks.
int faceOf(const std::string& name) {
  if (name == "Play") return 0;
  if (name == "policy" || name == "Store") return 1;
  if (name == "share") return 2;
  if (name == "score") return 3;
  if (name == "Quit") return 4;
  return -1;
}
}  // namespace

// LoadingSpin waits in scaled time, so a time scale of 0 left by an earlier scene would keep its
// wait from ending.
void MainMenu::start() { qv::engine().setTimeScale(1); }

void MainMenu::update() {
  if (orvelta_engine::is_active_menu) orvelta_engine::is_active_menu = false;
  auto& in = qv::engine().get<qv::Input>();
  if (in.getMouseButtonDown(0)) MouseDown(in.mousePosition());
  if (in.getMouseButtonUp(0)) MouseUp(in.mousePosition());
  // Comes after the pointer calls, so a release in the same frame is still acted on; later ones
  // are ignored while the prompt flag is set.
  if (in.backKeyUp()) {
    orvelta_engine::is_show_prompt = true;
    AdEngine::_instance.call(&AdEngine::HideAds);
  }
}

// Rewritten at each GUI event, so it tells only whether the latest one was a drag.
void MainMenu::onGUI() { isDrag = qv::Gui::eventType() == qv::GuiEventType::MouseDrag; }

void MainMenu::MouseDown(qv::Vec3 a) {
  auto name = menus::rayHit(uiCamera, a);
  if (!name) return;
  menus::playClick();
  // The list is filled from outside this class and may be shorter than five, so the index is
  // checked against its size.
  if (int i = faceOf(*name); i >= 0 && static_cast<std::size_t>(i) < menuButtonRenders.size())
    menus::setLook(menuButtonRenders[i], buttonTexture, 1);
}

void MainMenu::MouseUp(qv::Vec3 a) {
  if (isDrag || orvelta_engine::is_show_prompt) return;
  // Resets every face, since the pointer may have left the pressed button before the release.
  menus::setAllLooks(menuButtonRenders, buttonTexture, 0);
  auto name = menus::rayHit(uiCamera, a);
  if (!name) return;
  if (*name == "Play") {
    menus::show(LevelSelection);
    gameObject().setActive(false);
  } else if (*name == "policy") {
    menus::show(storeObject);
    if (auto* o = ResetScrollBar.get())
      if (auto* bar = o->getComponent<qv::ScrollBar>()) bar->setValue(0);
    gameObject().setActive(false);
  } else if (*name == "share") {
    HostActivity::ShareOption(shareText());
  } else if (*name == "about") {
    menus::show(AboutPage);
    gameObject().setActive(false);
  } else if (*name == "score") {
    // Asked anew at each release: a signed-out player gets the sign-in, and a later release on
    // "score" shows the leaderboards.
    is_login = HostActivity::isLogin();
    if (!is_login)
      HostActivity::onSignInButtonClicked();
    else
      HostActivity::onShowLeaderboardsRequested();
  }
}

std::string MainMenu::shareText() const { return kShareLead + friendLinkAddress + orvelta_engine::AppID; }

void MainMenu::remapRefs(const qv::CloneMap& m) {
  m(uiCamera);
  for (auto& r : menuButtonRenders) m(r);
  m(storeObject);
  m(LevelSelection);
  m(ResetScrollBar);
  m(AboutPage);
}
