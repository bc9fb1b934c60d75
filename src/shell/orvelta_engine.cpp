/*
 * Runs the start-up steps in awake and start, then draws the exit prompt in immediate mode while a
 * static flag is set. awake asks for a sign-in if the host reports none. start shows the banner,
 * schedules the end of the splash view, and either loads MainMenu or puts up the consent prompt,
 * which privacy_ok closes.
 */
#include "shell/orvelta_engine.h"

#include "ads/ad_engine.h"
#include "core/host_activity.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/services/url_opener.h"
#include "platform/widgets/gui.h"
#include "platform/widgets/gui_system.h"
#include "platform/widgets/widget.h"

namespace {

void showBanner() {
  if (AdEngine* ads = AdEngine::_instance.get()) ads->UnHideAds();
}

}  // namespace

void orvelta_engine::awake() {
  qv::engine().dontDestroyOnLoad(gameObject());
  is_login = HostActivity::isLogin();
  if (!is_login) HostActivity::onSignInButtonClicked();
}

void orvelta_engine::start() {
  ads_skin = qv::engine().get<qv::GuiSystem>().loadSkin("New GUISkin");
  AppID = qv::kAdServerAppId;
  showBanner();
  startRoutine(HideSplashView());
  // Hidden first, whatever state the scene left it in; it comes back below only when the consent
  // key is missing.
  if (qv::GameObject* prompt = PrivacyPolicyPrompt.get()) qv::Widget::hide(*prompt);
  if (qv::service<qv::SettingsStore>().hasKey("PrivacyPolicyAccepted")) {
    qv::engine().loadScene("MainMenu");
  } else if (qv::GameObject* prompt = PrivacyPolicyPrompt.get()) {
    qv::Widget::show(*prompt);
  }
}

qv::Routine orvelta_engine::HideSplashView() {
  co_await qv::waitSeconds(3.0f);
  HostActivity::hideSplashView();
}

void orvelta_engine::privacy_ok() {
  // start tests only that the key exists, so its presence, not the value 1, records the consent.
  qv::service<qv::SettingsStore>().setInt("PrivacyPolicyAccepted", 1);
  if (qv::GameObject* prompt = PrivacyPolicyPrompt.get()) qv::Widget::hide(*prompt);
  qv::engine().loadScene("MainMenu");
}

void orvelta_engine::onGUI() {
  if (is_show_prompt) prompt_cp();
}

void orvelta_engine::prompt_cp() {
  const qv::Vec2 screen = qv::Gui::screenSize();
  // On a 1600 by 960 screen both factors are 2, so scaled(230, 80, 370, 147) gives 460, 160, 740,
  // 294.
  auto scaled = [&](float x, float y, float w, float h) {
    return qv::Rect{screen.x * x / kReferenceWidth, screen.y * y / kReferenceHeight, screen.x * w / kReferenceWidth,
                    screen.y * h / kReferenceHeight};
  };
  qv::Gui::setSkin(ads_skin);
  const qv::Color tint = qv::Gui::color();
  qv::Gui::drawTexture({0, 0, screen.x, screen.y}, games_bg);
  qv::Gui::setColor({tint.r, tint.g, tint.b, 50});
  qv::Gui::drawTexture({0, 0, screen.x, screen.y}, txt_bg);
  qv::Gui::setColor({tint.r, tint.g, tint.b, 255});
  // The result is ignored, so this button serves as a plain heading.
  qv::Gui::button(scaled(230, 80, 370, 147), txt_exit_text);
  if (qv::Gui::button(scaled(9.5f, 280, 247, 82), txt_exit)) qv::engine().requestQuit();
  if (qv::Gui::button(scaled(276.5f, 280, 247, 82), _txt_rateus)) qv::engine().get<qv::UrlOpener>().open(rateUsUrl);
  if (qv::Gui::button(scaled(543.5f, 280, 247, 82), txt_back)) {
    is_show_prompt = false;
    is_active_menu = true;
    showBanner();
  }
  // The caption alternates by call count: once temp has wrapped, it runs from 1 to 51, giving 29
  // calls with more_games and 22 with download_games.
  if (qv::Gui::button(scaled(302.5f, 370, 197, 103), temp < 30 ? more_games : download_games))
    qv::engine().get<qv::UrlOpener>().open(developerPageUrl);
  if (temp > 50) temp = 0;
  ++temp;
  qv::Gui::setSkin(nullptr);
}

void orvelta_engine::remapRefs(const qv::CloneMap& m) {
  m(PrivacyPolicyPrompt);
}
