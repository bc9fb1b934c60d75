// The start-up scene: the app shell that lives for the whole process (sign-in,
// the host's splash view, the consent prompt, the exit prompt), the ad waiting
// and apology prompts, the analytics front and the logo splash.
#include <string>

#include "ads/ad_engine.h"
#include "content/content_kit.h"
#include "content/scenes.h"
#include "core/vantor_analytics.h"
#include "platform/render/camera.h"
#include "platform/render/texture_library.h"
#include "platform/widgets/gui_system.h"
#include "platform/widgets/widgets.h"
#include "shell/ad_loading.h"
#include "shell/ads_manager.h"
#include "shell/loading_ad.h"
#include "shell/orvelta_engine.h"
#include "shell/spalsh_screen.h"

namespace content {
namespace {

using qv::Color;

// The game identifiers Vantor Ads gave this app; settings of the build.
constexpr const char* kVantorGameIdAndroid = "4471902";
constexpr const char* kVantorGameIdIos = "4471903";

// The exit prompt's pictures. The prompt shows nothing but textures, so the
// captions are part of them: faces the renderer draws at the size shown, in the
// game's font. The prompt's rectangles are fixed on the 800 x 480 screen and
// run close to its edges and to each other; each face covers only the middle of
// its rectangle, so the buttons stand clear of the frame and of one another.
void drawExitPromptTextures(qv::Engine& e) {
  auto& lib = e.get<qv::TextureLibrary>();
  if (lib.has("exitGamesBg")) return;
  lib.add("exitGamesBg", 4, 4, [](int, int) { return Color{0, 0, 0, 0.55f}; });
  // The panel fills the screen, so its frame and corners are thinner shares of its height.
  qv::TextureFace bg = panelFace({4 / 800.0f, 4 / 480.0f, 792 / 800.0f, 472 / 480.0f});
  bg.rimWidth = 0.007f;
  bg.radius = 0.04f;
  lib.add("exitPanel", bg);
  // Centred on the screen rather than on its rectangle, which sits 15 px right of the middle.
  qv::TextureFace caption;
  caption.area = {0, 0, 340 / 370.0f, 1};
  caption.caption = "Do you want to quit?";
  caption.captionSize = 0.3f;
  caption.ink = {1, 0.85f, 0.25f, 1};
  lib.add("exitCaption", caption);
  const Color white{1, 1, 1, 1}, dark{0.14f, 0.08f, 0.02f, 1};
  const qv::Rect wide{0.06f, 0.1f, 0.88f, 0.8f};  // the three 247 x 82 buttons in a row
  lib.add("exitQuit", buttonFace({0.8f, 0.16f, 0.14f, 1}, "QUIT", white, wide));
  lib.add("exitRate", buttonFace({0.95f, 0.68f, 0.12f, 1}, "RATE US", dark, wide));
  lib.add("exitBack", buttonFace({0.18f, 0.62f, 0.26f, 1}, "BACK", white, wide));
  const qv::Rect low{0.12f, 0.14f, 0.76f, 0.72f};  // the 197 x 103 button below them
  lib.add("exitMoreGames", buttonFace({0.22f, 0.42f, 0.9f, 1}, "MORE GAMES", white, low));
  lib.add("exitDownload", buttonFace({0.55f, 0.24f, 0.82f, 1}, "DOWNLOAD", white, low));
  qv::TextureFace logo;
  logo.caption = "QUORVANE";
  logo.captionSize = 0.75f;
  logo.ink = {1, 0.85f, 0.2f, 1};
  lib.add("splashLogo", logo);
}

qv::GameObject& panel(qv::Engine& e, const char* name, qv::GameObject* parent, qv::Rect rect, Color color, int depth,
                      const char* face = nullptr) {
  qv::GameObject& o = object(e, name, parent);
  auto& s = addSprite(o, rect, face ? Color::white() : color, depth);
  if (face) s.texture = face;
  // Top-level panels sit in the middle of the screen; parts are placed in their panel.
  if (!parent || !parent->getComponent<qv::Widget>()) s.anchor = s.pivot = {0.5f, 0.5f};
  return o;
}

qv::Button& button(qv::Engine& e, const char* name, qv::GameObject& parent, qv::Rect rect, const char* caption,
                   int depth) {
  qv::GameObject& o = panel(e, name, &parent, rect, {}, depth, tex::kPromptButton);
  label(e, (std::string(name) + "Label").c_str(), o, {0, 0, rect.width, rect.height}, caption, 20, depth + 1);
  return o.addComponent<qv::Button>();
}

// A waiting overlay's count-up: a fill bar, a percentage below it, and the routine that
// advances both and closes the overlay after 15 s.
void addCountUp(qv::Engine& e, qv::GameObject& overlay, const char* barName, qv::Rect bar, const char* percentName,
                qv::Rect percent) {
  auto& sprite = *panel(e, barName, &overlay, bar, {0.2f, 0.8f, 0.3f, 1}, 31).getComponent<qv::Sprite>();
  sprite.fillMethod = qv::FillMethod::Horizontal;
  sprite.setFillAmount(0);
  qv::Label& text = label(e, percentName, overlay, percent, "0%", 18, 31);
  auto& countUp = overlay.addComponent<LoadingAd>();
  countUp.loading = &sprite;
  countUp.PERCENTAGE = &text;
}

}  // namespace

void buildStartupScene(qv::Engine& e) {
  registerTextures(e);
  drawExitPromptTextures(e);
  qv::GuiSkin skin;
  skin.name = "New GUISkin";
  e.get<qv::GuiSystem>().addSkin(skin);
  e.get<qv::WidgetSystem>();

  qv::GameObject& cam = object(e, "StartupCamera");
  cam.addComponent<qv::Camera>().clearFlags = qv::CameraClear::SolidColor;

  // The consent prompt.
  qv::GameObject& prompt = panel(e, "PrivacyPolicyPrompt", nullptr, {0, 0, 560, 300}, {0.1f, 0.12f, 0.2f, 0.97f}, 20, tex::kPromptPanel);
  label(e, "PrivacyTitle", prompt, {0, 20, 560, 40}, "Privacy policy", 28, 21);
  label(e, "PrivacyText", prompt, {30, 70, 500, 140},
        "Quorvane keeps your coins, vehicles and settings on this device.\n"
        "Ads and analytics learn which scenes you visit and which ads you see.\n"
        "Accept to agree to our privacy policy and start playing.",
        17, 21);

  qv::GameObject& shellObj = object(e, "orvelta_engine");
  auto& shell = shellObj.addComponent<orvelta_engine>();
  shell.PrivacyPolicyPrompt = &prompt;
  shell.games_bg = "exitGamesBg";
  shell.txt_bg = "exitPanel";
  shell.txt_exit_text = "exitCaption";
  shell.txt_exit = "exitQuit";
  shell._txt_rateus = "exitRate";
  shell.txt_back = "exitBack";
  shell.more_games = "exitMoreGames";
  shell.download_games = "exitDownload";
  shell.rateUsUrl = "https://play.google.com/store/apps/details?id=com.games.apps.main";
  shell.developerPageUrl = "https://play.google.com/store/apps/developer?id=Orvelta";
  button(e, "privacyAcceptBtn", prompt, {200, 230, 160, 50}, "Accept", 21).bind(shell, "privacy_ok");

  object(e, "Vantor_Analytics").addComponent<Vantor_Analytics>();

  // The ad mediation engine and the Vantor Ads wrapper serve every later scene.
  qv::GameObject& adEngine = object(e, "AdEngine");
  adEngine.addComponent<AdEngine>();
  e.dontDestroyOnLoad(adEngine);
  qv::GameObject& vantor = object(e, "AdsManager");
  auto& wrapper = vantor.addComponent<VantorAds::AdsManager>();
  wrapper._androidGameId = kVantorGameIdAndroid;
  wrapper._iOsGameId = kVantorGameIdIos;
  e.dontDestroyOnLoad(vantor);

  // Ad waiting and apology prompts; they survive scene loads with their owner.
  qv::GameObject& adPrompts = object(e, "AdLoading");
  auto& loading = adPrompts.addComponent<AdLoading>();
  qv::GameObject& wait = panel(e, "LoadingPrompt", &adPrompts, {0, 0, 360, 150}, {0.05f, 0.05f, 0.1f, 0.95f}, 30, tex::kPromptPanel);
  label(e, "LoadingPromptText", wait, {0, 20, 360, 40}, "Loading video...", 22, 31);
  addCountUp(e, wait, "LoadingBar", {30, 80, 300, 20}, "PERCENTAGE", {0, 105, 360, 30});

  qv::GameObject& sorry = panel(e, "SorryPrompt", &adPrompts, {0, 0, 400, 180}, {0.2f, 0.06f, 0.06f, 0.95f}, 30, tex::kPromptPanel);
  label(e, "SorryText", sorry, {20, 20, 360, 80}, "Sorry, no video is available right now.\nPlease try again later.",
        18, 31);
  button(e, "SorryOkBtn", sorry, {140, 115, 120, 44}, "OK", 31).bind(loading, "SorryOk");

  // The interstitial's wait carries the same count-up: it closes by itself after 15 s when no
  // closing event comes (an empty list, a failed request, a network that never answers).
  // A strip at the foot of the screen, so the crash and the end panel's count-up stay in
  // view while the interstitial loads.
  qv::GameObject& inter = panel(e, "InterLoadingPrompt", &adPrompts, {0, -8, 340, 44}, {}, 30, tex::kPromptPanel);
  auto& strip = *inter.getComponent<qv::Sprite>();
  strip.anchor = strip.pivot = {0.5f, 1};
  label(e, "InterLoadingText", inter, {14, 0, 120, 44}, "Loading ad...", 17, 31).align = qv::TextAlign::Left;
  addCountUp(e, inter, "InterLoadingBar", {130, 17, 140, 10}, "InterPercentage", {272, 0, 56, 44});

  loading.LoadingPrompt = &wait;
  loading.SorryPrompt = &sorry;
  loading.InterLoadingPrompt = &inter;
  // Children of the prompts' owner, they survive scene loads with it.
  for (qv::GameObject* p : {&wait, &sorry, &inter}) p->setActive(false);

  qv::GameObject& logo = panel(e, "SplashLogo", nullptr, {0, -200, 240, 72}, {1, 1, 1, 0}, 1);
  logo.getComponent<qv::Sprite>()->texture = "splashLogo";
  object(e, "SpalshScreen").addComponent<SpalshScreen>().logo = &logo;
}

}  // namespace content
