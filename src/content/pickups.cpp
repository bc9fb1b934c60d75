// Coin groups (lines, zig-zags, arcs) and the two power-ups.
//
// A coin group is one object with its coins as children. The group carries the
// out-of-view removal, so its renderer is a faint glow on the road under the
// coins, long enough to stay in view until the whole group is behind the player.
#include <cmath>
#include <string>
#include <vector>

#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "run/coin_control.h"
#include "run/destroyer.h"

namespace content {
namespace {

// Coins float this high above the road (the run places groups at y = 3).
constexpr float kCoinHeight = 3.0f;
// The coin object is scaled up: its pick-up box is 3 units wide normally and the
// magnet's (9, 9, 9) in the coin's own units becomes 18, a lane and a half away.
constexpr float kCoinScale = 2.0f;

void addCoin(qv::Engine& e, qv::GameObject& group, int index, qv::Vec2 xz) {
  qv::GameObject& coin = part(e, "coin" + std::to_string(index), group, {xz.x, 0, xz.y});
  coin.setTag("coin");
  coin.transform().setLocalScale({kCoinScale, kCoinScale, kCoinScale});
  // Pitched up so the coin's own z points up: its spin about z turns it about
  // the vertical, and the disc (a flat cylinder along its own y) faces the road ahead.
  coin.transform().setLocalEulerAngles({-90, 0, 0});
  addRenderer(coin, qv::Mesh::model("coin", {cylinderPart({}, 1.5f, 0.2f)}), {1, 0.85f, 0.2f}, tex::kCoin);
  addBox(coin, {1.5f, 1.5f, 1.5f}, {}, true);
  auto& c = coin.addComponent<coinControl>();
  c.coinSpeed = 4;
}

qv::GameObject& coinGroup(qv::Engine& e, const char* name, const std::vector<qv::Vec2>& coins) {
  qv::GameObject& g = e.createTemplate(name);
  g.setLayer(kWorldLayer);
  float zMin = 0, zMax = 0, xMax = 0;
  for (const auto& c : coins) {
    zMin = std::min(zMin, c.y);
    zMax = std::max(zMax, c.y);
    xMax = std::max(xMax, std::fabs(c.x));
  }
  // The group's own renderer only gives it bounds, so that it learns when it
  // has left the view; it is fully clear and never drawn.
  qv::Mesh bounds = qv::Mesh::model(std::string(name) + "Bounds",
                                    {boxPart({0, -kCoinHeight + 0.03f, (zMin + zMax) / 2},
                                             {2 * xMax + 4, 0.02f, zMax - zMin + 4})});
  auto& r = addRenderer(g, std::move(bounds), qv::Color{1, 1, 1, 0});
  r.material().blend = qv::BlendMode::Transparent;
  g.addComponent<Destroyer>();
  for (std::size_t i = 0; i < coins.size(); ++i) addCoin(e, g, static_cast<int>(i), coins[i]);
  return g;
}

std::vector<qv::Vec2> line(int count, float spacing, float x = 0) {
  std::vector<qv::Vec2> v;
  for (int i = 0; i < count; ++i) v.push_back({x, static_cast<float>(i) * spacing});
  return v;
}

qv::GameObject& powerUp(qv::Engine& e, const char* name, qv::Mesh mesh, const char* texture) {
  qv::GameObject& p = e.createTemplate(name);
  p.setLayer(kWorldLayer);
  addRenderer(p, std::move(mesh), qv::Color::white(), texture);
  // Placed 5 units up; the box reaches down to the vehicle's roof height.
  addBox(p, {6, 8, 6}, {}, true);
  p.addComponent<Destroyer>();
  return p;
}

qv::Mesh magnetMesh() {
  const qv::Color red{0.9f, 0.1f, 0.1f}, blue{0.1f, 0.2f, 0.9f}, steel{0.85f, 0.85f, 0.9f};
  return qv::Mesh::model(
      "magnet", {boxPart({-1.2f, 0.3f, 0}, {0.9f, 2.6f, 0.9f}, red), boxPart({1.2f, 0.3f, 0}, {0.9f, 2.6f, 0.9f}, blue),
                 boxPart({0, 1.6f, 0}, {3.3f, 0.9f, 0.9f}, red), boxPart({-1.2f, -1.25f, 0}, {0.9f, 0.5f, 0.9f}, steel),
                 boxPart({1.2f, -1.25f, 0}, {0.9f, 0.5f, 0.9f}, steel)});
}

qv::Mesh nitroMesh() {
  return qv::Mesh::model("nitroCan", {cylinderPart({}, 1.8f, 3.2f, {0.2f, 0.5f, 1}),
                                      cylinderPart({0, 1.9f, 0}, 0.6f, 0.6f, {0.85f, 0.85f, 0.9f})});
}

}  // namespace

Templates makeCoinGroups(qv::Engine& e) {
  std::vector<qv::Vec2> zigzag, arc, doubleLine, diamond;
  static constexpr float kZig[] = {0, 4, 8, 4, 0, -4, -8, -4, 0};
  for (int i = 0; i < 9; ++i) zigzag.push_back({kZig[i], static_cast<float>(i) * 10});
  for (int i = 0; i < 9; ++i)
    arc.push_back({9.0f * std::sin(3.14159265f * static_cast<float>(i) / 8.0f), static_cast<float>(i) * 10});
  for (int i = 0; i < 6; ++i) {
    doubleLine.push_back({-5, static_cast<float>(i) * 12});
    doubleLine.push_back({5, static_cast<float>(i) * 12});
  }
  for (int i = 0; i < 5; ++i) {
    float w = 6.0f - std::fabs(static_cast<float>(i) - 2.0f) * 3.0f;
    diamond.push_back({-w, static_cast<float>(i) * 10});
    if (w != 0) diamond.push_back({w, static_cast<float>(i) * 10});
  }
  return {&coinGroup(e, "coinLine", line(6, 12)), &coinGroup(e, "coinLongLine", line(10, 10)),
          &coinGroup(e, "coinZigZag", zigzag), &coinGroup(e, "coinArc", arc),
          &coinGroup(e, "coinDoubleLine", doubleLine),
          // The run's draw stops one short of the end of the list.
          &coinGroup(e, "coinDiamond", diamond)};
}

Templates makePowerPickups(qv::Engine& e) {
  return {&powerUp(e, "Magnet", magnetMesh(), tex::kMagnet), &powerUp(e, "InstantNitrous", nitroMesh(), tex::kNitroCan),
          // Never drawn: the run's draw stops one short of the end of the list.
          &powerUp(e, "MagnetSpare", magnetMesh(), tex::kMagnet)};
}

}  // namespace content
