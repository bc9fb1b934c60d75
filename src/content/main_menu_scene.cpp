// Builds "MainMenu": 3D button panels seen by one orthographic UI camera (the
// main menu, vehicle selection, confirmation, free coins, level choice,
// loading, about, privacy policy), the wallet's coin display, the daily-bonus
// widgets, the sounds, the screenshot key and the analytics component.
#include "content/main_menu_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/content_kit.h"
#include "content/reward_offer.h"
#include "content/sounds.h"
#include "content/vehicle_models.h"
#include "core/sound_controller.h"
#include "core/total_coins.h"
#include "core/vantor_analytics.h"
#include "menus/about_page.h"
#include "menus/buy_pop_up.h"
#include "menus/car_selection.h"
#include "menus/daily_bonus_controller.h"
#include "menus/free_coins_a_dpromotion.h"
#include "menus/level_selection.h"
#include "menus/loading_spin.h"
#include "menus/main_menu.h"
#include "menus/store.h"
#include "menus/take_screen_shot.h"
#include "menus/tweens.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture_library.h"
#include "platform/sound/audio_source.h"
#include "platform/widgets/widgets.h"
#include "shell/privacy_policy_script.h"

namespace {

// These are the same names as content::tex::kMenuButton and kMenuButtonPressed, so the menu and
// the run look up one library entry. Builder::quad also compares against them to pick the blend
// mode, so a face under a new name would need adding there too.
constexpr const char* kButtonNormal = "menuButton";
constexpr const char* kButtonPressed = "menuButtonPressed";
// Normal face first, pressed face second, the order in which the in-run screen fills its own
// buttonTex.
const std::vector<std::string> kButtonLooks{kButtonNormal, kButtonPressed};
constexpr qv::Color kPanelColor{0.08f, 0.10f, 0.16f, 1};

// Linear blend: t = 0 gives a, t = 1 gives b, and red 0.10 to 0.25 at t = 0.5 gives 0.175. The
// result's alpha is fixed at 1 whatever the inputs carry, and t is not clamped, so callers keep it
// within 0..1.
qv::Color mix(qv::Color a, qv::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// How much of a pixel lies inside a shape edge at `d` pixels (positive inside).
float edge(float d) { return std::clamp(d + 0.5f, 0.0f, 1.0f); }

void drawTextures(qv::Engine& e) {
  auto& lib = e.get<qv::TextureLibrary>();
  auto add = [&](const char* name, int w, int h, auto paint) {
    if (!lib.has(name)) lib.add(name, w, h, paint);
  };
  auto button = [](qv::Color top, qv::Color bottom) {
    return [=](int x, int y) {
      const bool border = x < 3 || y < 3 || x > 124 || y > 60;
      return border ? qv::Color{1, 1, 1, 1} : mix(bottom, top, static_cast<float>(y) / 63.0f);
    };
  };
  add(kButtonNormal, 128, 64, button({0.25f, 0.55f, 0.95f, 1}, {0.10f, 0.28f, 0.62f, 1}));
  add(kButtonPressed, 128, 64, button({0.95f, 0.65f, 0.15f, 1}, {0.70f, 0.38f, 0.05f, 1}));
  add("menuBackground", 64, 64, [](int, int y) {
    return mix({0.05f, 0.06f, 0.12f, 1}, {0.16f, 0.22f, 0.42f, 1}, static_cast<float>(y) / 63.0f);
  });
  add("dayLight", 128, 80, [](int x, int y) {
    if (y < 24) return qv::Color{0.3f, 0.3f, 0.32f, 1};            // road
    if (y < 26 && (x / 8) % 2 == 0) return qv::Color{1, 1, 1, 1};  // markings
    const qv::Color sky = mix({0.55f, 0.8f, 1, 1}, {0.25f, 0.55f, 0.95f, 1}, static_cast<float>(y - 24) / 56.0f);
    const float dx = static_cast<float>(x) + 0.5f - 100, dy = static_cast<float>(y) + 0.5f - 62;
    return mix(sky, {1, 0.9f, 0.3f, 1}, edge(10 - std::sqrt(dx * dx + dy * dy)));  // the sun
  });
  add("Sunny", 128, 80, [](int x, int y) {
    if (y < 20) return qv::Color{0.25f, 0.25f, 0.28f, 1};
    const int block = x / 16;
    const int top = 30 + (block * 37) % 40;
    if (y < top) return ((x % 16) > 2 && (y % 8) > 4) ? qv::Color{1, 0.85f, 0.4f, 1} : qv::Color{0.3f, 0.25f, 0.3f, 1};
    return mix({1, 0.6f, 0.3f, 1}, {0.6f, 0.3f, 0.5f, 1}, static_cast<float>(y - 20) / 60.0f);
  });
  add("spinner", 64, 64, [](int x, int y) {
    const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float a = (std::atan2(dy, dx) + 3.14159265f) / 6.2831853f;
    return qv::Color{1, 1, 1, a * edge(30 - r) * edge(r - 18)};
  });
  add("showroomFloor", 64, 64, [](int x, int y) {
    // A pool of light, brightest in the middle and gone at the rim.
    const float dx = (static_cast<float>(x) - 31.5f) / 32, dy = (static_cast<float>(y) - 31.5f) / 32;
    const float a = std::clamp(1 - (dx * dx + dy * dy), 0.0f, 1.0f);
    return qv::Color{0.5f, 0.58f, 0.78f, 0.8f * a * a};
  });
  add("coinIcon", 64, 64, [](int x, int y) {
    const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    qv::Color c = mix({1, 0.82f, 0.2f, 1}, {0.8f, 0.55f, 0.05f, 1}, edge(r - 24));
    c.a = edge(30 - r);
    return c;
  });
}

// Carries the engine through the panel functions and turns the recurring pieces, such as texts,
// quads, buttons and backdrops, into single calls. It keeps nothing else, so it can be a local of
// the scene function while the objects it makes live on in the engine.
class Builder {
 public:
  explicit Builder(qv::Engine& e) : e_(e) {}

  qv::GameObject& object(const std::string& name, qv::GameObject* parent, qv::Vec3 local) {
    return content::object(e_, name, parent, local);
  }

  // Puts the text on an object of its own and returns the component, so a caller can hand it to a
  // script or change its anchor afterwards. It is centred on the given position unless that is
  // done.
  qv::TextMesh& text(const std::string& name, qv::GameObject* parent, qv::Vec3 local, std::string s, float size = 0.5f,
                     qv::Color color = qv::Color::white()) {
    return content::addText(object(name, parent, local), std::move(s), size, color);
  }

  // The blend mode follows from the texture's name: the two pictures with partial or zero alpha
  // are blended, button faces are cut out, and other textures keep the material's default. A new
  // see-through picture has to be added to these tests.
  qv::Renderer& quad(qv::GameObject& o, qv::Vec2 size, const std::string& texture,
                     qv::Color color = qv::Color::white()) {
    auto& r = o.addComponent<qv::Renderer>(qv::Mesh::quad(size), qv::Material(o.name(), color, texture));
    if (texture == "spinner" || texture == "coinIcon") r.material().blend = qv::BlendMode::Transparent;
    // The button faces have rounded, see-through corners; opaque they show as
    // dark notches on a lighter pop-up.
    if (texture == kButtonNormal || texture == kButtonPressed) {
      r.material().blend = qv::BlendMode::Cutout;
      r.material().setFloat(qv::Material::kCutoff, 0.5f);
    }
    return r;
  }

  // A pressable face: a textured quad with a box for the ray and a caption.
  qv::Renderer& button(const std::string& name, qv::GameObject& parent, qv::Vec3 local, qv::Vec2 size,
                       const std::string& caption, const std::string& texture = kButtonNormal) {
    auto& o = object(name, &parent, local);
    auto& r = quad(o, size, texture);
    // The box has the width and height of the picture, so what can be pressed is exactly what is
    // seen. The label below gets no box.
    o.addComponent<qv::BoxCollider>().setSize({size.x, size.y, 0.2f});
    // The camera looks along +z from z = -10, so a smaller z is nearer and -0.05 lifts the caption
    // off its face. Faces 0.9 high or more get size 0.45; a lower one gets half its height, so 0.6
    // gives 0.3.
    if (!caption.empty()) text(name + "Label", &o, {0, 0, -0.05f}, caption, std::min(0.45f, size.y * 0.5f));
    return r;
  }

  // A panel's backdrop: no collider, so it never takes a ray meant for a button.
  void backdrop(qv::GameObject& panel, qv::Vec2 size, float z = 0.5f) {
    // A positive z is behind the panel's own items. The full pages pass 1.0 rather than the
    // default, which keeps them behind the cross promotion at z = -0.5 as well.
    auto& o = object(panel.name() + "Backdrop", &panel, {0, 0, z});
    quad(o, size, "menuBackground", kPanelColor);
  }

  // A pop-up's backdrop: lighter than the page under it and framed, so it reads
  // as a box over the page rather than a hole in it.
  void popupBackdrop(qv::GameObject& panel, qv::Vec2 size) {
    quad(object(panel.name() + "Backdrop", &panel, {0, 0, 0.5f}), size, "menuBackground");
    // The frame is a slightly larger quad 0.05 further back. Adding 0.16 to the size leaves a rim
    // of 0.08 showing on each side.
    quad(object(panel.name() + "Frame", &panel, {0, 0, 0.55f}), {size.x + 0.16f, size.y + 0.16f}, "",
         {0.55f, 0.7f, 1, 1});
  }

  // Not owned: the engine must outlive the builder.
  qv::Engine& e_;
};

// The effect sources and the background loop, which the controller switches off in the
// menu scenes. The clips are the run's, so a menu click is as soft as an in-run one.
void buildSounds(Builder& b) {
  const content::SoundClips& clips = content::soundClips();
  auto& soundObj = b.object("SoundController", nullptr, {});
  auto& sound = soundObj.addComponent<SoundController>();
  auto& srcA = soundObj.addComponent<qv::AudioSource>();
  auto& srcB = soundObj.addComponent<qv::AudioSource>();
  sound.audioSources = {qv::Ref<qv::AudioSource>(&srcA), qv::Ref<qv::AudioSource>(&srcB)};
  sound.clickSound = clips.click;
  sound.Slider = clips.slide;
  sound.CarCrashSound = clips.crash;
  sound.coinHitSound = clips.coin;
  sound.pickUpSound = clips.powerUp;
  auto& bg = b.object("BgSounds", nullptr, {});
  auto& bgSrc = bg.addComponent<qv::AudioSource>();
  bgSrc.clip = clips.backgroundLoop;
  bgSrc.loop = true;
  sound.BgSoundsObj = qv::Ref<qv::GameObject>(&bg);
}

// The wallet's balance, shown over every panel.
void buildCoinDisplay(Builder& b) {
  // At z = -1 it is in front of the full pages' backdrops. The pop-ups are nearer still but reach
  // only about 4.7 units left of centre, while this balance starts at x = -7 and grows to the
  // right, so short balances stay clear of them.
  auto& coinDisplay = b.object("CoinDisplay", nullptr, {-6.6f, 4.3f, -1});
  b.quad(b.object("coinIcon", &coinDisplay, {-0.9f, 0, 0}), {0.7f, 0.7f}, "coinIcon");
  // Left-anchored: a seven-digit balance grows away from the icon, not across it.
  auto& coinsTxt = b.text("coinsTxt", &coinDisplay, {-0.4f, 0, 0}, "0", 0.5f, {1, 0.85f, 0.3f, 1});
  coinsTxt.anchor = qv::TextAnchor::MiddleLeft;
  coinsTxt.alignment = qv::TextAlignment::Left;
  auto& wallet = coinDisplay.addComponent<TotalCoins>();
  wallet.coinsTxt = qv::Ref<qv::TextMesh>(&coinsTxt);
}

// Returns the component, not the object, because its links to panels built later are filled in
// afterwards: two by the privacy page and two by the scene function.
MainMenu& buildMainMenuPanel(Builder& b, qv::Ref<qv::Camera> ui) {
  auto& menuPanel = b.object("MainMenuPanel", nullptr, {0, 0, 0});
  // The view is 10 units high and, at 800 x 480, about 16.7 wide, so 17 x 10.5 covers it with a
  // small margin. A wider screen would show the camera's background colour at the sides.
  b.backdrop(menuPanel, {17, 10.5f}, 1.0f);
  b.text("Title", &menuPanel, {0, 3.3f, 0}, "QUORVANE", 1.1f, {1, 0.8f, 0.2f, 1});
  auto& menu = menuPanel.addComponent<MainMenu>();
  menu.uiCamera = ui;
  menu.buttonTexture = kButtonLooks;
  auto& playFace = b.button("Play", menuPanel, {0, 1.2f, 0}, {4, 1.3f}, "PLAY");
  auto& policyFace = b.button("policy", menuPanel, {-4.5f, -1, 0}, {3.4f, 1}, "Privacy");
  b.button("Store", menuPanel, {0, -1, 0}, {3.4f, 1}, "Store");
  auto& shareFace = b.button("share", menuPanel, {4.5f, -1, 0}, {3.4f, 1}, "Share");
  auto& scoreFace = b.button("score", menuPanel, {-4.5f, -2.5f, 0}, {3.4f, 1}, "Leaderboard");
  b.button("about", menuPanel, {0, -2.5f, 0}, {3.4f, 1}, "About");
  auto& quitFace = b.button("Quit", menuPanel, {4.5f, -2.5f, 0}, {3.4f, 1}, "Quit");
  // The list order is Play, policy, share, score, Quit; the Store and about faces are not in it. A
  // face inserted in the middle shifts the index of those after it.
  for (auto* f : {&playFace, &policyFace, &shareFace, &scoreFace, &quitFace}) menu.menuButtonRenders.emplace_back(f);
  menuPanel.addComponent<tweens>().buttonTween = Tweenbuttons::bringToTop;
  return menu;
}

// A root object rather than a child of the main menu, because the vehicle and about pages also
// hold a reference to it and it must not vanish with the menu panel. It gets no collider here.
qv::GameObject& buildCrossPromo(Builder& b) {
  auto& crossPromo = b.object("CrossPromo", nullptr, {6.3f, 3.4f, -0.5f});
  b.quad(crossPromo, {3, 1.6f}, "Sunny");
  b.text("CrossPromoLabel", &crossPromo, {0, -1.1f, 0}, "More games", 0.35f);
  return crossPromo;
}

carSelection& buildCarSelectionPanel(Builder& b, qv::Ref<qv::Camera> ui, qv::GameObject& menuPanel,
                                     qv::GameObject& crossPromo) {
  auto& carPanel = b.object("CarSelectionPanel", nullptr, {0, 0, 0});
  b.backdrop(carPanel, {17, 10.5f}, 1.0f);
  auto& cars = carPanel.addComponent<carSelection>();
  cars.uiCamera = ui;
  cars.buttonTexture = kButtonLooks;
  cars.headingText =
      qv::Ref<qv::TextMesh>(&b.text("headingText", &carPanel, {0, 3.5f, 0}, carSelection::kCarTable[0].heading, 0.7f));
  cars.carSpeedDisplayText = qv::Ref<qv::TextMesh>(
      &b.text("carSpeedDisplayText", &carPanel, {0, 2.7f, 0}, carSelection::kCarTable[0].speed, 0.45f));
  cars.carPriceDisplayText =
      qv::Ref<qv::TextMesh>(&b.text("carPriceDisplayText", &carPanel, {0, 2.1f, 0},
                                    carSelection::kCarTable[0].priceText, 0.45f, {1, 0.85f, 0.3f, 1}));
  for (int i = 0; i < carSelection::kCars; ++i) {
    // The run's own model of the vehicle, seen from the front three-quarters
    // and from a little above, small enough to clear the texts over it.
    auto& model = b.object("carModel" + std::to_string(i), &carPanel, {0, -0.6f, -3});
    const content::VehicleModel vehicle = content::playerVehicleModel(i);
    qv::Mesh mesh = content::wholeVehicleMesh(vehicle);
    const qv::Bounds box = mesh.localBounds();
    for (qv::MeshPart& p : mesh.parts) p.offset = p.offset - box.center;
    model.addComponent<qv::Renderer>(std::move(mesh), qv::Material("car", qv::Color::white(), content::tex::kCarPaint));
    // It stands on a softly lit patch of floor, in its own shadow, so that even
    // the black racer stands out from the dark page.
    const float floor = 3.2f * box.extents.z;
    qv::Renderer& spot =
        b.quad(b.object("showroomFloor", &model, {0, -box.center.y, 0}), {floor, floor}, "showroomFloor");
    spot.gameObject().transform().setLocalRotation(qv::Quat::euler(90, 0, 0));
    spot.material().blend = qv::BlendMode::Transparent;
    qv::MeshPart shadow = content::groundShadowPart(vehicle);
    shadow.offset = shadow.offset - box.center;
    auto& shade = b.object("groundShadow", &model, {});
    shade.addComponent<qv::Renderer>(qv::Mesh::model("groundShadow", {shadow}),
                                     qv::Material("groundShadow", qv::Color::white(), content::tex::kGroundShadow));
    shade.getComponent<qv::Renderer>()->material().blend = qv::BlendMode::Transparent;
    model.transform().setLocalRotation(qv::Quat::euler(-18, 0, 0) * qv::Quat::euler(0, 125, 0));
    const float fit = std::min(6.2f / box.extents.z, 2.6f / box.extents.y) * 0.5f;
    model.transform().setLocalScale({fit, fit, fit});
    model.setActive(i == 0);
    cars.carMeshObjs.emplace_back(&model);
  }
  auto& nextFace = b.button("next", carPanel, {6.3f, 0, 0}, {2.2f, 1.4f}, ">");
  auto& prevFace = b.button("previous", carPanel, {-6.3f, 0, 0}, {2.2f, 1.4f}, "<");
  auto& carPlayFace = b.button("play", carPanel, {3.2f, -3.4f, 0}, {3.6f, 1.2f}, "PLAY");
  auto& buyFace = b.button("buycar", carPanel, {3.2f, -3.4f, 0}, {3.6f, 1.2f}, "BUY");
  auto& wwqFace = b.button("wwq", carPanel, {-3.2f, -3.4f, 0}, {3.6f, 1.2f}, "Free coins");
  for (auto* f : {&nextFace, &prevFace, &carPlayFace, &buyFace, &wwqFace}) cars.buttonRenders.emplace_back(f);
  cars.playButton = qv::Ref<qv::GameObject>(&carPlayFace.gameObject());
  cars.buyButton = qv::Ref<qv::GameObject>(&buyFace.gameObject());
  buyFace.gameObject().setActive(false);
  cars.menuObj = qv::Ref<qv::GameObject>(&menuPanel);
  cars.CrossPromo = qv::Ref<qv::GameObject>(&crossPromo);
  carPanel.addComponent<tweens>().buttonTween = Tweenbuttons::slideToRightSide;
  return cars;
}

qv::GameObject& buildPurchaseConfirmation(Builder& b, qv::Ref<qv::Camera> ui, qv::GameObject& carPanel) {
  // The backdrop reaches 4.6 to the right and its frame 4.68, while the cross promotion's picture
  // starts at 6.3 - 1.5 = 4.8. Widening the pop-up by more than 0.24 would make them overlap.
  auto& buyPanel = b.object("BuyPopUp", nullptr, {0, 0, -2});
  // Narrow enough to keep clear of the cross promotion in the top right corner.
  b.popupBackdrop(buyPanel, {9.2f, 5.6f});
  b.text("BuyQuestion", &buyPanel, {0, 1.6f, 0}, "Buy this vehicle for", 0.5f);
  auto& buy = buyPanel.addComponent<buyPopUP>();
  buy.uiCamera = ui;
  buy.costText = qv::Ref<qv::TextMesh>(&b.text("costText", &buyPanel, {0, 0.6f, 0}, " 0", 0.7f, {1, 0.85f, 0.3f, 1}));
  b.button("YES", buyPanel, {-2.2f, -1.4f, 0}, {3, 1.1f}, "YES");
  b.button("NO", buyPanel, {2.2f, -1.4f, 0}, {3, 1.1f}, "NO");
  buy.carSelectionMenu = qv::Ref<qv::GameObject>(&carPanel);
  buyPanel.addComponent<tweens>().buttonTween = Tweenbuttons::bringToDown;
  return buyPanel;
}

qv::GameObject& buildFreeCoinsPanel(Builder& b, qv::Ref<qv::Camera> ui, qv::GameObject& carPanel) {
  auto& freePanel = b.object("InAPPMenu", nullptr, {0, 0, -2});
  b.popupBackdrop(freePanel, {9.2f, 6.4f});
  b.text("FreeCoinsTitle", &freePanel, {0, 2.3f, 0}, "Not enough coins", 0.6f);
  auto& free = freePanel.addComponent<freeCoinsADpromotion>();
  free.uiCamera = ui;
  // Two containers at the same spot, one for each outcome, so only one should be active. The offer
  // is the one shown at first.
  auto& showC = b.object("showCointainer", &freePanel, {0, 1, 0});
  b.text("FreeCoinsOffer", &showC, {0, 0, 0}, "Free coins for trying a game", 0.4f);
  auto& notAvail = b.object("notAvailContainer", &freePanel, {0, 1, 0});
  b.text("FreeCoinsNone", &notAvail, {0, 0, 0}, "No offer available now", 0.4f);
  notAvail.setActive(false);
  free.showCointainer = qv::Ref<qv::GameObject>(&showC);
  free.notAvailContainer = qv::Ref<qv::GameObject>(&notAvail);
  b.button("Download", freePanel, {1.9f, -1.6f, 0}, {3.4f, 1.1f}, "Download");
  b.button("BACK", freePanel, {-1.9f, -1.6f, 0}, {3.4f, 1.1f}, "BACK");
  free.carSelectionMenu = qv::Ref<qv::GameObject>(&carPanel);
  freePanel.addComponent<tweens>().buttonTween = Tweenbuttons::bringToTop;
  return freePanel;
}

// Offers each road twice, as a picture and as a captioned button under it. Its link to the loading
// panel is missing until the scene function sets it, since that panel is built later.
levelSelection& buildLevelChoice(Builder& b, qv::Ref<qv::Camera> ui, qv::GameObject& carPanel) {
  auto& levelPanel = b.object("LevelSelectionPanel", nullptr, {0, 0, 0});
  b.backdrop(levelPanel, {17, 10.5f}, 1.0f);
  b.text("LevelTitle", &levelPanel, {0, 3.9f, 0}, "Choose a road", 0.7f);
  auto& level = levelPanel.addComponent<levelSelection>();
  level.uiCamera = ui;
  // The pictures stay below the cross promotion's picture and caption.
  b.button("dayLight", levelPanel, {-3.4f, 0.3f, 0}, {5, 3}, "", "dayLight");
  // Centred at 0.3 and 3 high, a picture spans y from -1.2 to 1.8. That clears the promotion's
  // caption at about 2.3 above and the button tops at -1.75 below.
  b.button("Sunny", levelPanel, {3.4f, 0.3f, 0}, {5, 3}, "", "Sunny");
  b.button("highway", levelPanel, {-3.4f, -2.3f, 0}, {3.6f, 1.1f}, "Highway");
  b.button("city", levelPanel, {3.4f, -2.3f, 0}, {3.6f, 1.1f}, "City");
  b.button("BACK", levelPanel, {-6.4f, -4, 0}, {2.6f, 0.9f}, "BACK");
  level.carSelection = qv::Ref<qv::GameObject>(&carPanel);
  levelPanel.addComponent<tweens>().buttonTween = Tweenbuttons::slideToLeftSide;
  return level;
}

qv::GameObject& buildLoadingPanel(Builder& b) {
  auto& loadingPanel = b.object("LoadingPanel", nullptr, {0, 0, -2});
  // The panel's -2 plus 0.5 puts this at z = -1.5, in front of the cross promotion (-0.5) and the
  // coin display (-1), so unlike the other full pages it covers both.
  b.backdrop(loadingPanel, {17, 10.5f}, 0.5f);
  b.text("LoadingLabel", &loadingPanel, {0, -2, 0}, "Loading...", 0.6f);
  auto& spinner = b.object("Spinner", &loadingPanel, {0, 0.4f, 0});
  b.quad(spinner, {2.2f, 2.2f}, "spinner");
  // Only the z part is set, the axis the camera looks along, so the ring keeps facing the viewer
  // as it turns.
  spinner.addComponent<LoadingSpin>().rotationDirection = {0, 0, -180};
  return loadingPanel;
}

// The back key returns from it to the menu.
qv::GameObject& buildAboutPage(Builder& b, qv::GameObject& menuPanel, qv::GameObject& crossPromo) {
  auto& aboutPanel = b.object("AboutPanel", nullptr, {0, 0, -1});
  // Behind the cross promotion, as on the other full pages: at its depth the
  // two would fight and leave its caption without its picture.
  b.backdrop(aboutPanel, {17, 10.5f}, 1.0f);
  b.text("AboutTitle", &aboutPanel, {0, 3.3f, 0}, "ABOUT", 0.9f, {1, 0.8f, 0.2f, 1});
  b.text("AboutText", &aboutPanel, {0, 0.5f, 0},
         "QUORVANE\nDrive, dodge the traffic, collect coins.\nTilt to steer. Back returns to the menu.", 0.45f);
  auto& about = aboutPanel.addComponent<AboutPage>();
  about.AboutObject = qv::Ref<qv::GameObject>(&aboutPanel);
  about.MainMenuObject = qv::Ref<qv::GameObject>(&menuPanel);
  about.CrossPromo = qv::Ref<qv::GameObject>(&crossPromo);
  aboutPanel.addComponent<tweens>().buttonTween = Tweenbuttons::bringToTop;
  return aboutPanel;
}

// Widgets; the back key closes the page, and so does its close button, for a player with
// only a mouse.
qv::GameObject& buildPrivacyPolicyPage(Builder& b, MainMenu& menu) {
  auto& policyPage = b.object("PrivacyPolicyPage", nullptr, {});
  auto& policyBg = policyPage.addComponent<qv::Sprite>();
  // The whole screen in the prompts' framed panel, so nothing from the menu (the
  // cross promotion, the reward button in the corner) shows around the page.
  policyBg.rect = {0, 0, 792, 472};
  policyBg.anchor = policyBg.pivot = {0.5f, 0.5f};
  policyBg.texture = content::tex::kPromptPanel;
  policyBg.depth = 7;
  auto& policyText = b.object("PolicyText", &policyPage, {}).addComponent<qv::Label>();
  policyText.rect = {40, 32, 640, 150};
  policyText.fontSize = 18;
  policyText.depth = 8;
  policyText.align = qv::TextAlign::Left;
  policyText.text =
      "Privacy policy\n\nQuorvane keeps its settings, coins and purchases on this device only.\n"
      "Analytics events name the scenes you visit and the ads shown.\nPress Back or Close to return.";
  auto& scrollObj = b.object("PolicyScrollBar", &policyPage, {});
  auto& scroll = scrollObj.addComponent<qv::ScrollBar>();
  scroll.rect = {736, 32, 24, 408};
  scroll.depth = 8;
  scroll.direction = qv::ScrollDirection::TopToBottom;
  auto& policyBack = policyPage.addComponent<PrivacyPolicyScript>();
  policyBack.PrivacyObject = qv::Ref<qv::GameObject>(&policyPage);
  policyBack.MainMenuObject = qv::Ref<qv::GameObject>(&menu.gameObject());
  auto& closeObj = b.object("PolicyClose", &policyPage, {});
  auto& closeFace = closeObj.addComponent<qv::Sprite>();
  closeFace.rect = {606, 400, 100, 40};
  closeFace.texture = kButtonNormal;
  closeFace.depth = 8;
  closeObj.addComponent<qv::Button>().bind(policyBack, "privacy_ok");
  auto& closeLabel = b.object("PolicyCloseLabel", &closeObj, {}).addComponent<qv::Label>();
  closeLabel.rect = {0, 0, 100, 40};
  closeLabel.fontSize = 18;
  closeLabel.depth = 9;
  closeLabel.text = "Close";
  menu.storeObject = qv::Ref<qv::GameObject>(&policyPage);
  menu.ResetScrollBar = qv::Ref<qv::GameObject>(&scrollObj);
  return policyPage;
}

qv::GameObject& buildDailyBonus(Builder& b) {
  auto& bonusObj = b.object("DailyBonus", nullptr, {});
  auto& bonus = bonusObj.addComponent<Daily_Bonus_Controller>();
  auto& bonusPanel = b.object("DailyBonusPanel", nullptr, {});
  auto& bonusBg = bonusPanel.addComponent<qv::Sprite>();
  bonusBg.rect = {0, 0, 360, 220};
  bonusBg.anchor = bonusBg.pivot = {0.5f, 0.5f};
  // Nearly opaque: the bright PLAY button behind must not show through the message.
  bonusBg.texture = content::tex::kPromptPanel;
  bonusBg.depth = 10;
  // The menu behind the message is dimmed, so the panel does not read as
  // dropped across the menu's buttons.
  auto& bonusDim = b.object("DailyBonusDim", &bonusPanel, {}).addComponent<qv::Sprite>();
  bonusDim.rect = {0, 0, 8000, 8000};
  bonusDim.anchor = bonusDim.pivot = {0.5f, 0.5f};
  bonusDim.color = {0, 0, 0, 0.6f};
  bonusDim.depth = 9;
  auto& bonusTitle = b.object("DailyBonusTitle", &bonusPanel, {}).addComponent<qv::Label>();
  bonusTitle.rect = {0, 20, 360, 40};
  bonusTitle.text = "Daily bonus!";
  bonusTitle.depth = 11;
  auto& bonusLabel = b.object("labelBonus", &bonusPanel, {}).addComponent<qv::Label>();
  bonusLabel.rect = {0, 80, 360, 40};
  bonusLabel.fontSize = 30;
  bonusLabel.depth = 11;
  auto& okObj = b.object("BonusOk", &bonusPanel, {});
  auto& okSprite = okObj.addComponent<qv::Sprite>();
  okSprite.rect = {130, 150, 100, 44};
  okSprite.texture = content::tex::kPromptButton;
  okSprite.depth = 11;
  okObj.addComponent<qv::Button>().bind(bonus, "Clicked_Bonus_Button_Ok");
  auto& okLabel = b.object("BonusOkLabel", &okObj, {}).addComponent<qv::Label>();
  okLabel.rect = {0, 0, 100, 44};
  okLabel.text = "OK";
  okLabel.depth = 12;
  bonus.dailyBonus = qv::Ref<qv::GameObject>(&bonusPanel);
  bonus.labelBonus = qv::Ref<qv::Label>(&bonusLabel);
  return bonusPanel;
}

}  // namespace

// Textures come first, then the camera, since the panels are given a reference to it, then the
// panels. They are all built active, and the closing loop hides every one but the main menu; a new
// panel has to join that list or it shows at start.
void buildMainMenuScene(qv::Engine& e) {
  drawTextures(e);
  content::registerTextures(e);  // the shop shows the run's vehicles in their paint
  // The returned system is not used here; the call only makes sure it has been asked for before
  // the first widget is built.
  e.get<qv::WidgetSystem>();
  Builder b(e);

  // Started in the first scene that runs, before any ad request; it survives loads.
  b.object("Analytics", nullptr, {}).addComponent<Vantor_Analytics>();

  auto& camObj = b.object("UICamera", nullptr, {0, 0, -10});
  auto& cam = camObj.addComponent<qv::Camera>();
  cam.orthographic = true;
  // Half the height of the view, so 10 units are visible from top to bottom and the panel
  // positions are laid out for y from -5 to 5.
  cam.orthographicSize = 5;
  cam.depth = 1;
  cam.clearFlags = qv::CameraClear::SolidColor;
  cam.backgroundColor = {0.04f, 0.05f, 0.1f, 1};
  qv::Ref<qv::Camera> ui(&cam);

  buildSounds(b);
  b.object("ScreenShot", nullptr, {}).addComponent<takeScreenShot>();
  b.object("StorePlaceholder", nullptr, {}).addComponent<store>();
  buildCoinDisplay(b);

  // The panels, in the order their objects are made; each refers only to those before it,
  // and the links back are made below.
  MainMenu& menu = buildMainMenuPanel(b, ui);
  qv::GameObject& menuPanel = menu.gameObject();
  qv::GameObject& crossPromo = buildCrossPromo(b);
  carSelection& cars = buildCarSelectionPanel(b, ui, menuPanel, crossPromo);
  qv::GameObject& carPanel = cars.gameObject();
  qv::GameObject& buyPanel = buildPurchaseConfirmation(b, ui, carPanel);
  qv::GameObject& freePanel = buildFreeCoinsPanel(b, ui, carPanel);
  levelSelection& level = buildLevelChoice(b, ui, carPanel);
  qv::GameObject& levelPanel = level.gameObject();
  qv::GameObject& loadingPanel = buildLoadingPanel(b);
  // These links run forward through the menus, main menu to vehicles to roads to loading, and can
  // only be set once both ends exist. The field names mislead: loadingLevelObj takes the road
  // choice, and the main menu's LevelSelection takes the vehicle panel.
  level.LadingSpin = qv::Ref<qv::GameObject>(&loadingPanel);
  cars.loadingLevelObj = qv::Ref<qv::GameObject>(&levelPanel);
  cars.buyPopUp = qv::Ref<qv::GameObject>(&buyPanel);
  cars.InAPPMenu = qv::Ref<qv::GameObject>(&freePanel);
  menu.LevelSelection = qv::Ref<qv::GameObject>(&carPanel);
  qv::GameObject& aboutPanel = buildAboutPage(b, menuPanel, crossPromo);
  menu.AboutPage = qv::Ref<qv::GameObject>(&aboutPanel);
  qv::GameObject& policyPage = buildPrivacyPolicyPage(b, menu);
  qv::GameObject& bonusPanel = buildDailyBonus(b);

  content::addRewardOffer(e);

  // Only the main menu shows at first.
  for (auto* hidden :
       {&carPanel, &buyPanel, &freePanel, &levelPanel, &loadingPanel, &aboutPanel, &policyPage, &bonusPanel})
    hidden->setActive(false);
}
