// The pause menu and the end-of-run panel of a gameplay scene; both start hidden.
#include <string>
#include <vector>

#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "menus/end_score_displayer.h"
#include "menus/fade_in.h"

namespace content {
namespace {

const qv::Color kTitle{1, 0.85f, 0.25f}, kLabel{0.85f, 0.9f, 1};
constexpr qv::Vec2 kButtonSize{4.2f, 1.4f};

// A see-through panel, so the frozen race shows behind the pause menu and the
// end of the run, in a gold frame. Both are plain geometry rather than a
// stretched picture, so their edges stay sharp at any window size.
qv::GameObject& panel(qv::Engine& e, qv::GameObject& parent, const char* name, qv::Vec2 size) {
  qv::GameObject& p = part(e, name, parent, {0, 0, 0.3f});
  auto& r = addRenderer(p, qv::Mesh::quad(size), {0.05f, 0.07f, 0.14f, 0.78f});
  r.material().blend = qv::BlendMode::Transparent;  // drawn before the buttons, which stand nearer
  constexpr float kRim = 0.14f;
  const qv::Color gold{0.95f, 0.78f, 0.22f};
  const float w = size.x / 2, h = size.y / 2;
  std::vector<qv::MeshPart> rim;
  for (float s : {-1.0f, 1.0f}) {
    rim.push_back({qv::MeshShape::Quad, {0, s * (h - kRim / 2), 0}, {size.x, kRim, 1}, gold, {}});
    rim.push_back({qv::MeshShape::Quad, {s * (w - kRim / 2), 0, 0}, {kRim, size.y, 1}, gold, {}});
    // A thin inner line, a step inside the frame.
    rim.push_back({qv::MeshShape::Quad, {0, s * (h - kRim * 2), 0}, {size.x - kRim * 4, kRim / 3, 1}, gold, {}});
    rim.push_back({qv::MeshShape::Quad, {s * (w - kRim * 2), 0, 0}, {kRim / 3, size.y - kRim * 4, 1}, gold, {}});
  }
  addRenderer(part(e, std::string(name) + "Frame", p, {0, 0, -0.01f}), qv::Mesh::model("panelFrame", std::move(rim)),
              qv::Color::white());
  return p;
}

qv::GameObject& text(qv::Engine& e, qv::GameObject& parent, const char* name, qv::Vec3 pos, const char* s, float size,
                     qv::Color color) {
  qv::GameObject& t = part(e, name, parent, pos);
  addText(t, s, size, color);
  return t;
}

}  // namespace

Menus makeMenus(qv::Engine& e, qv::GameObject& uiRoot) {
  Menus m;
  qv::GameObject& pause = part(e, "pauseMenu", uiRoot, {0, 0, 9.5f});
  panel(e, pause, "pausePanel", {7, 7.5f});
  text(e, pause, "pausedTitle", {0, 2.8f, 0}, "PAUSED", 0.9f, kTitle);
  m.resume = &makeButton(e, pause, "resume", {0, 1.2f, 0}, kButtonSize, tex::kMenuButton, "RESUME");
  m.pauseMainMenu = &makeButton(e, pause, "mainmenu", {0, -0.5f, 0}, kButtonSize, tex::kMenuButton, "MAIN MENU");
  m.fShare = &makeButton(e, pause, "fShare", {0, -2.2f, 0}, kButtonSize, tex::kMenuButton, "SHARE");
  pause.setActive(false);
  m.pauseMenu = &pause;

  qv::GameObject& end = part(e, "gameEndMenu", uiRoot, {0, -0.3f, 9});
  // Faint at first, so the crash shows through while the count-up starts.
  panel(e, end, "endPanel", {11, 8}).addComponent<FadeIn>();
  text(e, end, "endTitle", {0, 3.0f, 0}, "GAME OVER", 1.0f, kTitle);
  text(e, end, "endCoinsLabel", {-2.4f, 1.6f, 0}, "COINS", 0.5f, kLabel);
  text(e, end, "endDistanceLabel", {2.4f, 1.6f, 0}, "DISTANCE", 0.5f, kLabel);
  qv::GameObject& coins = text(e, end, "endCoinsText", {-2.4f, 0.4f, 0}, "0", 1.0f, qv::Color::white());
  qv::GameObject& distance = text(e, end, "endDistanceText", {2.4f, 0.4f, 0}, "0", 1.0f, qv::Color::white());
  m.playAgain = &makeButton(e, end, "PlayAgain", {-2.6f, -2.2f, 0}, kButtonSize, tex::kMenuButton, "PLAY AGAIN");
  m.endMainMenu = &makeButton(e, end, "mainmenu", {2.6f, -2.2f, 0}, kButtonSize, tex::kMenuButton, "MAIN MENU");
  auto& screen = end.addComponent<EndScoreDisplayer>();
  screen.coinsText = coins.getComponent<qv::TextMesh>();
  screen.distancetext = distance.getComponent<qv::TextMesh>();
  screen.playAgainButton = m.playAgain;
  screen.mainMenuButton = m.endMainMenu;
  screen.originalPositions = {m.playAgain->transform().localPosition(), m.endMainMenu->transform().localPosition()};
  end.setActive(false);
  m.gameEndMenu = &end;
  return m;
}

}  // namespace content
