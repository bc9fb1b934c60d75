// What each road block carries beside the road: on the highway guard rails on
// posts, lamp posts, signs, rows of trees and hills at three depths out to the
// fog; in the city two rows of buildings of mixed height and façade, shop
// fronts, rooftop clutter, street lamps and a skyline of towers beyond.
//
// Everything repeats with the block and never moves, so each kind is one model
// (one renderer, drawn as instances of a few primitives) per block.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "run/uvscro.h"

namespace content {
namespace {

using qv::Color;
using qv::MeshPart;
using qv::Vec3;

// A repeatable pseudo-random value in [0, 1) for the n-th thing of a kind.
float hash01(int n, int salt) {
  unsigned h = static_cast<unsigned>(n) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
  h = (h ^ (h >> 15)) * 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

// One model per stretch of the block, so that the visibility pass skips the
// stretches behind the camera and beyond its far plane.
constexpr float kStretch = 350;

std::vector<qv::Renderer*> model(qv::Engine& e, qv::GameObject& block, const char* name, std::vector<MeshPart> parts,
                                 const char* texture = "") {
  std::vector<std::vector<MeshPart>> stretches(static_cast<std::size_t>(kRoadBlockLength / kStretch) + 1);
  for (MeshPart& p : parts) {
    const auto i = static_cast<std::size_t>(std::clamp(p.offset.z / kStretch, 0.0f, kRoadBlockLength / kStretch));
    stretches[i].push_back(std::move(p));
  }
  std::vector<qv::Renderer*> out;
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    if (stretches[i].empty()) continue;
    qv::GameObject& o = part(e, name + std::to_string(i), block);
    out.push_back(&addRenderer(o, qv::Mesh::model(name, std::move(stretches[i])), Color::white(), texture));
  }
  return out;
}

void glow(const std::vector<qv::Renderer*>& renderers) {
  for (qv::Renderer* r : renderers) r->material().setFloat(qv::Material::kGlow, 1);
}

const Color kSteel{0.72f, 0.74f, 0.78f}, kLamp{1.8f, 1.7f, 1.3f}, kBark{0.38f, 0.25f, 0.13f};

void lampPost(std::vector<MeshPart>& p, float x, float z, float side, float height) {
  // The arm reaches over the road; the lamp hangs at its end.
  p.push_back(boxPart({x, height / 2, z}, {0.5f, height, 0.5f}, kSteel));
  p.push_back(boxPart({x - side * 2.2f, height, z}, {4.6f, 0.35f, 0.4f}, kSteel));
  p.push_back(boxPart({x - side * 4.2f, height - 0.3f, z}, {1.6f, 0.3f, 0.8f}, kLamp));
}

}  // namespace

void highwayRoadside(qv::Engine& e, qv::GameObject& block) {
  const float len = kRoadBlockLength, edge = kRoadHalfWidth + 1;
  // Guard rails: a beam on posts along both edges.
  std::vector<MeshPart> rails;
  for (float side : {-1.0f, 1.0f}) {
    rails.push_back(boxPart({side * edge, 1.3f, len / 2}, {0.35f, 0.7f, len}, kSteel));
    for (float z = 4; z < len; z += 30) rails.push_back(boxPart({side * (edge + 0.3f), 0.6f, z}, {0.3f, 1.2f, 0.3f}, {0.5f, 0.5f, 0.52f}));
  }
  model(e, block, "guardRails", std::move(rails));

  // Lamp posts and signs.
  std::vector<MeshPart> lamps;
  for (float z = 60; z < len; z += 140)
    for (float side : {-1.0f, 1.0f}) lampPost(lamps, side * (edge + 2.5f), z + (side > 0 ? 70 : 0), side, 13);
  int n = 0;
  for (float z = 300; z < len; z += 650, ++n) {
    const float side = n % 2 ? 1.0f : -1.0f, x = side * (edge + 9);
    const Color board = n % 3 == 2 ? Color{0.1f, 0.3f, 0.7f} : Color{0.05f, 0.45f, 0.2f};
    lamps.push_back(boxPart({x - 3.5f, 5, z}, {0.5f, 10, 0.5f}, kSteel));
    lamps.push_back(boxPart({x + 3.5f, 5, z}, {0.5f, 10, 0.5f}, kSteel));
    lamps.push_back(boxPart({x, 10.5f, z}, {11, 5, 0.3f}, board));
    // Lines of "text" and an arrow, in white.
    for (int k = 0; k < 2; ++k)
      lamps.push_back(boxPart({x - 1.2f, 11.6f - k * 1.6f, z - 0.2f}, {6.5f - 2.0f * k, 0.6f, 0.1f}, {0.95f, 0.95f, 0.95f}));
    lamps.push_back(boxPart({x + 3.8f, 10.5f, z - 0.2f}, {0.6f, 2.6f, 0.1f}, {0.95f, 0.95f, 0.95f}));
  }
  model(e, block, "lampPosts", std::move(lamps));

  // Rows of trees behind the rails, on the right and between the road and the
  // river on the left: a trunk under one or two crowns each.
  std::vector<MeshPart> trees;
  n = 0;
  for (float z = 5; z < len; z += 40, ++n)
    for (float side : {-1.0f, 1.0f}) {
      const int k = n * 2 + (side > 0);
      const float x = side * (52 + 40 * hash01(k, 1)), zz = z + 30 * hash01(k, 2), h = 7 + 8 * hash01(k, 3);
      const Color leaf{0.12f + 0.1f * hash01(k, 4), 0.38f + 0.17f * hash01(k, 5), 0.12f + 0.06f * hash01(k, 6)};
      trees.push_back(boxPart({x, h * 0.35f, zz}, {1.1f, h * 0.7f, 1.1f}, kBark));
      if (hash01(k, 7) < 0.5f) {
        // A round crown: two boxes turned against each other.
        const float c = h * 0.8f;
        trees.push_back(boxPart({x, h, zz}, {c, c * 0.8f, c}, leaf));
        trees.push_back({qv::MeshShape::Box, {x, h + c * 0.1f, zz}, {c * 0.75f, c, c * 0.75f}, leaf,
                         qv::Quat::euler(0, 45, 0)});
      } else {
        // A pine: two stacked crowns, the lower wider.
        trees.push_back(boxPart({x, h * 0.8f, zz}, {h * 0.7f, h * 0.5f, h * 0.7f}, leaf));
        trees.push_back(boxPart({x, h * 1.2f, zz}, {h * 0.42f, h * 0.45f, h * 0.42f}, leaf));
      }
    }
  model(e, block, "treeRows", std::move(trees));

  // Hills: low and green near the road, larger and bluer towards the horizon,
  // where the fog takes them. Half sunk, so each shows only its dome.
  std::vector<MeshPart> hills;
  const struct {
    float from, to, width, height, step;
    Color colour;
  } kBands[] = {
      {110, 260, 360, 40, 560, {0.27f, 0.5f, 0.23f}},
      {500, 900, 1000, 230, 1000, {0.32f, 0.44f, 0.42f}},
  };
  n = 0;
  for (const auto& b : kBands)
    for (float z = 0; z < len; z += b.step, ++n)
      for (float side : {-1.0f, 1.0f}) {
        const int k = n * 2 + (side > 0);
        // `from` is where a hill's foot may come nearest the road.
        const float w = b.width * (0.7f + 0.6f * hash01(k, 12)), h = b.height * (0.6f + 0.8f * hash01(k, 13));
        const float x = side * (b.from + w / 2 + (b.to - b.from) * hash01(k, 11));
        hills.push_back({qv::MeshShape::Sphere, {x, 0, z + b.step * hash01(k, 14)}, {w, h * 2, w * 1.3f}, b.colour, {}});
      }
  model(e, block, "hills", std::move(hills), tex::kGrass);
}

void cityStreet(qv::Engine& e, qv::GameObject& block) {
  const float len = kRoadBlockLength, kerb = kRoadHalfWidth + 14;
  static const Color kFacade[] = {{0.55f, 0.55f, 0.6f}, {0.72f, 0.6f, 0.48f}, {0.38f, 0.43f, 0.55f},
                                  {0.62f, 0.38f, 0.33f}, {0.8f, 0.78f, 0.72f}, {0.3f, 0.32f, 0.36f}};
  std::vector<MeshPart> fronts, backs, roofs, shops;
  int i = 0;
  for (float z = 10; z < len - 40; z += 0, ++i) {
    const float width = 36 + 30 * hash01(i, 1);
    for (float side : {-1.0f, 1.0f}) {
      const int k = i * 2 + (side > 0);
      const float h = 25 + 95 * hash01(k, 2) * hash01(k, 3) + 20 * hash01(k, 4);
      const float depth = 40 + 20 * hash01(k, 5);
      const float x = side * (kerb + depth / 2);
      const Color c = kFacade[static_cast<int>(hash01(k, 6) * 6) % 6];
      fronts.push_back(boxPart({x, h / 2, z + width / 2}, {depth, h, width - 2}, c));
      // A set-back upper storey on some, a cornice on the rest.
      if (hash01(k, 7) < 0.4f)
        fronts.push_back(boxPart({x + side * 4, h + 6, z + width / 2}, {depth - 8, 12, width - 10}, c));
      else
        roofs.push_back(boxPart({x, h + 0.6f, z + width / 2}, {depth + 1, 1.2f, width - 1}, {0.25f, 0.25f, 0.28f}));
      // Rooftop plant and, on some, a water tank.
      roofs.push_back(boxPart({x - side * 6, h + 2, z + width * 0.3f}, {6, 4, 5}, {0.45f, 0.45f, 0.47f}));
      if (hash01(k, 8) < 0.35f)
        roofs.push_back(boxPart({x + side * 5, h + 4, z + width * 0.7f}, {5, 6, 5}, {0.42f, 0.3f, 0.22f}));
      // A lit shop front at street level: an awning and a glowing window.
      const Color awning = kFacade[(k + 2) % 6];
      shops.push_back(boxPart({side * (kerb + 0.6f), 8, z + width / 2}, {1.4f, 0.8f, width - 8}, awning));
      shops.push_back(boxPart({side * (kerb - 0.05f), 4, z + width / 2}, {0.2f, 5, width - 12},
                              hash01(k, 9) < 0.5f ? Color{1.05f, 0.78f, 0.42f} : Color{0.5f, 0.8f, 1.05f}));
      // The row behind, taller.
      const float hb = 50 + 140 * hash01(k, 10);
      backs.push_back(boxPart({side * (kerb + depth + 35), hb / 2, z + width * 0.6f}, {50, hb, width}, kFacade[(k + 3) % 6]));
    }
    z += width;
  }
  glow(model(e, block, "buildings", std::move(fronts), tex::kWindows));
  glow(model(e, block, "backBuildings", std::move(backs), tex::kWindows));
  model(e, block, "rooftops", std::move(roofs));
  model(e, block, "shopFronts", std::move(shops));

  // Neon bands over the shop fronts, sliding.
  std::vector<MeshPart> signs;
  for (float z = 20; z < len - 30; z += 62)
    for (float side : {-1.0f, 1.0f}) signs.push_back(boxPart({side * (kerb - 0.5f), 11, z + 25}, {0.4f, 2.5f, 40}));
  qv::GameObject& neon = part(e, "neonSigns", block);
  auto& r = addRenderer(neon, qv::Mesh::model("neonSigns", std::move(signs)), Color::white(), tex::kNeon);
  r.material().setTextureScale(qv::Material::kMainTex, {4, 1});
  auto& slide = neon.addComponent<uvscro>();
  slide.uvAnimationRate = {0.6f, 0};
  slide.uvAnimationRate2 = {0.6f, 0};

  // Street lamps along both kerbs, and towers far off on both sides.
  std::vector<MeshPart> lamps;
  for (float z = 30; z < len; z += 100)
    for (float side : {-1.0f, 1.0f}) lampPost(lamps, side * (kRoadHalfWidth + 3), z + (side > 0 ? 50 : 0), side, 12);
  model(e, block, "streetLamps", std::move(lamps));
  std::vector<MeshPart> towers;
  i = 0;
  for (float z = 0; z < len; z += 160, ++i)
    for (float side : {-1.0f, 1.0f}) {
      const int k = i * 2 + (side > 0);
      const float h = 120 + 260 * hash01(k, 20), w = 40 + 40 * hash01(k, 21);
      towers.push_back(boxPart({side * (260 + 300 * hash01(k, 22)), h / 2, z + 160 * hash01(k, 23)}, {w, h, w},
                               kFacade[(k + 1) % 6]));
    }
  glow(model(e, block, "skyline", std::move(towers), tex::kWindows));

  // Pavements on both sides.
  for (float side : {-1.0f, 1.0f}) {
    qv::GameObject& o = part(e, side < 0 ? "pavementL" : "pavementR", block, {side * (kRoadHalfWidth + 7), 0.15f, len / 2});
    addRenderer(o, qv::Mesh::box({14, 0.5f, len}), {0.5f, 0.5f, 0.53f});
  }
}

}  // namespace content
