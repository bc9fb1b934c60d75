// The in-run screen: UI camera, heads-up texts, the brake, nitrous and pause
// buttons, the nitrous gauge and the tilt hint, with the controls wired to them.
//
// The UI camera is orthographic, 10 units high and 16.7 wide at the default
// 800 x 480 screen, looking along +z; everything it shows stands 10 units in
// front of it, facing it.
#include "content/content_kit.h"
#include "content/scene_parts.h"
#include <utility>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "run/nitrous_indicator.h"
#include "run/tilt_tuto.h"
#include "run/ui_control.h"

namespace content {
namespace {

constexpr float kUiDepth = 10.0f;
const qv::Color kHudText{1, 1, 1, 1};

qv::GameObject& quad(qv::Engine& e, qv::GameObject& parent, std::string name, qv::Vec3 localPos, qv::Vec2 size,
                     const char* texture, qv::Color color = qv::Color::white()) {
  qv::GameObject& o = part(e, std::move(name), parent, localPos);
  auto& r = addRenderer(o, qv::Mesh::quad(size), color, texture);
  // Cut out, not blended: the rounded edges need no sorting against the panels
  // behind them, and an opaque face hides what it covers.
  r.material().blend = qv::BlendMode::Cutout;
  r.material().setFloat(qv::Material::kCutoff, 0.5f);
  return o;
}

void makeNitrousGauge(qv::Engine& e, qv::GameObject& group) {
  // The frame behind, the cut-out fill, and a thin bar under it that also shows
  // the fill by its length.
  quad(e, group, "nitrousFrame", {4.6f, 3.3f, 0.05f}, {3.3f, 0.6f}, tex::kPanel);
  qv::GameObject& gauge = quad(e, group, "nitrousGauge", {4.6f, 3.3f, 0}, {3, 0.4f}, tex::kGauge);
  auto& indicator = gauge.addComponent<NitrousIndicator>();
  auto* fill = gauge.getComponent<qv::Renderer>();
  fill->material().blend = qv::BlendMode::Cutout;
  indicator.progress = fill->materialPtr(0);
  indicator.nitrousDecrementSpeed = 12;  // a full reserve burns for about 8 s
  qv::GameObject& bar = part(e, "nitrousBar", group, {3.1f, 2.9f, 0});
  // Left-anchored: the quad spans 0..3 in the bar's own x, so its x scale is its fill.
  addRenderer(
      bar, qv::Mesh::model("nitrousBar", {{qv::MeshShape::Quad, {1.5f, 0, 0}, {3, 0.12f, 1}, qv::Color::white(), {}}}),
      {0.3f, 0.9f, 1});
  indicator.barScaler = &bar.transform();
  qv::GameObject& label = part(e, "nitrousLabel", group, {2.5f, 3.3f, 0});
  addText(label, "NOS", 0.35f, kHudText, qv::TextAnchor::MiddleRight);
}

// A banner over the sky, under the distance: on a dark plate, so that it reads
// as part of the screen and never as something standing on the road. It lives
// in the driving group, so that it goes with the rest of the in-run display
// when the run ends rather than showing through the end-of-run panel.
qv::GameObject& makeTiltHint(qv::Engine& e, qv::GameObject& drivingGroup, bool keys) {
  qv::GameObject& hint = part(e, "TiltTuto", drivingGroup, {0, 2.3f, 0});
  qv::GameObject& description = part(e, "tiltDescription", hint);
  const float h = keys ? 1.5f : 0.95f;
  qv::GameObject& plate = part(e, "tiltPlate", description, {0, keys ? -0.27f : 0, 0.1f});
  auto& r = addRenderer(plate, qv::Mesh::quad({8.2f, h}), {0.03f, 0.05f, 0.12f, 0.72f});
  r.material().blend = qv::BlendMode::Transparent;
  qv::GameObject& phone =
      quad(e, description, "tiltPhone", {-3.6f, keys ? -0.25f : 0, 0}, {0.8f, 0.8f}, tex::kTiltPhone);
  phone.transform().setLocalEulerAngles({0, 0, 20});
  qv::GameObject& text = part(e, "tiltText", description, {0.45f, 0, 0});
  addText(text, "TILT YOUR PHONE TO STEER", 0.42f, kHudText);
  if (keys) {
    qv::GameObject& k = part(e, "tiltKeys", description, {0, -0.55f, 0});
    addText(k, "Keys: Left/Right or A/D steer   Down/Space brake   Up/R-Ctrl nitrous", 0.25f,
            {0.8f, 0.88f, 1});
  }
  auto& tuto = hint.addComponent<TiltTuto>();
  tuto.description = &description;
  return hint;
}

}  // namespace

qv::GameObject& makeButton(qv::Engine& e, qv::GameObject& parent, std::string name, qv::Vec3 localPos, qv::Vec2 size,
                           const char* texture, std::string label) {
  qv::GameObject& b = quad(e, parent, std::move(name), localPos, size, texture);
  addBox(b, {size.x, size.y, 0.2f});
  if (!label.empty()) {
    qv::GameObject& l = part(e, b.name() + "Label", b, {0, 0, -0.05f});
    addText(l, std::move(label), size.y * 0.35f, {0.15f, 0.08f, 0.02f});
  }
  return b;
}

Hud makeHud(qv::Engine& e) {
  Hud hud;
  const bool keys = e.get<qv::Input>().hasKeyboard();
  qv::GameObject& ui = object(e, "UI", nullptr, {0, kUiRigY, 0});
  ui.setLayer(kUiLayer);
  hud.uiRoot = &ui;

  qv::GameObject& camObj = part(e, "UICamera", ui);
  auto& cam = camObj.addComponent<qv::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 5;
  cam.nearClipPlane = 0.1f;
  cam.farClipPlane = 50;
  cam.depth = 1;
  cam.cullingMask = 1u << kUiLayer;
  cam.clearFlags = qv::CameraClear::Depth;

  qv::GameObject& coins = part(e, "coinIngameCointainer", ui, {-7.3f, 4.2f, kUiDepth});
  quad(e, coins, "coinIcon", {}, {0.8f, 0.8f}, tex::kCoin);
  qv::GameObject& coinsText = part(e, "coinsText", coins, {0.6f, 0, 0});
  addText(coinsText, "0", 0.6f, kHudText, qv::TextAnchor::MiddleLeft);
  hud.coinsText = &coinsText;

  qv::GameObject& distance = part(e, "distanceInGameContainer", ui, {0, 4.2f, kUiDepth});
  qv::GameObject& distanceText = part(e, "distanceText", distance);
  addText(distanceText, "0 m", 0.7f, kHudText);
  hud.distanceText = &distanceText;

  qv::GameObject& gameOver = part(e, "gameOverTxt", ui, {0, 3.0f, kUiDepth});
  addText(gameOver, "", 1.0f, {1, 0.25f, 0.2f});
  hud.gameOverTxt = &gameOver;

  qv::GameObject& pause = makeButton(e, ui, "pauseIngame", {7.5f, 4.2f, kUiDepth}, {1.1f, 1.1f}, tex::kPause);
  // The driving buttons sit in the nitrous group, which pause and the end of the
  // run hide: neither the brake nor nitrous means anything then.
  qv::GameObject& nitrousUi = part(e, "NitrousUiParent", ui, {0, 0, kUiDepth});
  qv::GameObject& brake = makeButton(e, nitrousUi, "BrakeButton", {-6.6f, -3.4f, 0}, {2.4f, 2.4f}, tex::kBrake);
  qv::GameObject& nitrous = makeButton(e, nitrousUi, "NitrousButton", {6.6f, -3.4f, 0}, {2.4f, 2.4f}, tex::kNitrous);
  makeNitrousGauge(e, nitrousUi);
  qv::GameObject& hint = makeTiltHint(e, nitrousUi, keys);
  if (keys) {
    // The desktop's keys over the round buttons.
    for (const auto& [button, caption] : {std::pair{&brake, "Down / Space"}, std::pair{&nitrous, "Up / R-Ctrl"}}) {
      qv::GameObject& l = part(e, button->name() + "Keys", *button, {0, 1.5f, 0});
      addText(l, caption, 0.3f, {1, 1, 1, 0.95f});
    }
    qv::GameObject& p = part(e, "pauseIngameKeys", pause, {-0.05f, -0.8f, 0});
    addText(p, "Esc / P", 0.24f, {1, 1, 1, 0.95f});
  }

  Menus menus = makeMenus(e, ui);
  hud.gameEndMenu = menus.gameEndMenu;

  auto& controls = ui.addComponent<UIControl>();
  controls.UICamera = &cam;
  controls.pauseMenu = menus.pauseMenu;
  controls.coinIngameCointainer = &coins;
  controls.distanceInGameContainer = &distance;
  controls.pauseButton = &pause;
  controls.NitrousUiParent = &nitrousUi;
  controls.TutParent = &hint;
  for (qv::GameObject* b : {menus.playAgain, menus.endMainMenu, menus.fShare, menus.resume, menus.pauseMainMenu})
    controls.buttonRenders.emplace_back(b->getComponent<qv::Renderer>());
  controls.buttonTex = {tex::kMenuButton, tex::kMenuButtonPressed};
  controls.pauseButtonRenderer = pause.getComponent<qv::Renderer>();
  controls.pauseButtonTex = {tex::kPause, tex::kPausePressed};
  controls.brakeRenderer = brake.getComponent<qv::Renderer>();
  controls.brakeButtonTex = {tex::kBrake, tex::kBrakePressed};
  controls.nitrousButtonRenderer = nitrous.getComponent<qv::Renderer>();
  controls.nitrousButton = {tex::kNitrous, tex::kNitrousPressed};
  hud.controls = &controls;
  return hud;
}

}  // namespace content
