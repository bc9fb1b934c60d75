// The two road blocks that leapfrog ahead of the vehicle.
//
// Each block's trigger is a slab 300 units into the block: by the time the
// vehicle reaches it, the block behind is out of the camera's view, so moving
// that block ahead never opens a gap on screen. The slab is deeper than the
// longest vehicle plus one physics step at top speed, so no step skips it. The
// vehicle starts past the first block's slab: starting inside it would send the
// second block away before the vehicle had reached it.
#include <string>
#include <vector>

#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "run/road_generator.h"
#include "run/scroll_uv.h"
#include "run/uvscro.h"

namespace content {
namespace {

constexpr float kFirstBlockZ = -1700.0f;
constexpr float kTriggerInset = 300.0f;
constexpr float kTriggerDepth = 200.0f;
// Texture repeats: one asphalt tile per 40 units of road.
constexpr float kTileLength = 40.0f;

void texturedStrip(qv::Engine& e, qv::GameObject& block, const char* name, float x, float y, qv::Vec3 size,
                   qv::Color color, const char* texture, qv::Vec2 repeat) {
  qv::GameObject& o = part(e, name, block, {x, y, kRoadBlockLength / 2});
  auto& r = addRenderer(o, qv::Mesh::box(size), color, texture);
  r.material().setTextureScale(qv::Material::kMainTex, repeat);
}

// City blocks: a row of buildings of varying height along each side, one model.
void cityBuildings(qv::Engine& e, qv::GameObject& block) {
  std::vector<qv::MeshPart> parts;
  std::vector<qv::MeshPart> signs;
  int i = 0;
  for (float z = 20; z < kRoadBlockLength - 30; z += 62, ++i) {
    for (float side : {-1.0f, 1.0f}) {
      float h = 30.0f + static_cast<float>((i * 37 + (side > 0 ? 11 : 0)) % 70);
      float depth = 40.0f + static_cast<float>((i * 13) % 20);
      float x = side * (kRoadHalfWidth + 14 + depth / 2);
      static const qv::Color kFacade[] = {
          {0.55f, 0.55f, 0.6f}, {0.7f, 0.62f, 0.5f}, {0.4f, 0.45f, 0.55f}, {0.62f, 0.4f, 0.35f}};
      parts.push_back(boxPart({x, h / 2, z + 25}, {depth, h, 50}, kFacade[(i + (side > 0)) % 4]));
      // A neon band across the street-side face, a few floors up.
      signs.push_back(boxPart({side * (kRoadHalfWidth + 13.5f), 9, z + 25}, {0.4f, 2.5f, 40}));
    }
  }
  qv::GameObject& b = part(e, "buildings", block);
  addRenderer(b, qv::Mesh::model("cityBuildings", std::move(parts)), qv::Color::white(), tex::kWindows)
      .material()
      .setFloat(qv::Material::kGlow, 1);
  qv::GameObject& n = part(e, "neonSigns", block);
  auto& r = addRenderer(n, qv::Mesh::model("neonSigns", std::move(signs)), qv::Color::white(), tex::kNeon);
  r.material().setTextureScale(qv::Material::kMainTex, {4, 1});
  auto& slide = n.addComponent<uvscro>();
  slide.uvAnimationRate = {0.6f, 0};
  slide.uvAnimationRate2 = {0.6f, 0};
  // Pavements on both sides.
  for (float side : {-1.0f, 1.0f})
    texturedStrip(e, block, side < 0 ? "pavementL" : "pavementR", side * (kRoadHalfWidth + 7), 0.15f,
                  {14, 0.5f, kRoadBlockLength}, {0.55f, 0.55f, 0.58f}, "", {1, 1});
}

// Highway blocks: a river along the left with flowing water, guard rails.
void highwaySides(qv::Engine& e, qv::GameObject& block) {
  qv::GameObject& river = part(e, "river", block, {-150, -0.1f, kRoadBlockLength / 2});
  auto& r = addRenderer(river, qv::Mesh::box({50, 0.2f, kRoadBlockLength}), qv::Color::white(), tex::kWater);
  r.material().setTextureScale(qv::Material::kMainTex, {2, kRoadBlockLength / 50});
  auto& flow = river.addComponent<scrollUv>();
  flow.uvAnimationRate = {0.05f, -0.4f};
  qv::GameObject& rails = part(e, "guardRails", block);
  addRenderer(
      rails,
      qv::Mesh::model(
          "guardRails",
          {boxPart({-kRoadHalfWidth - 1, 1, kRoadBlockLength / 2}, {0.4f, 1, kRoadBlockLength}, {0.8f, 0.8f, 0.82f}),
           boxPart({kRoadHalfWidth + 1, 1, kRoadBlockLength / 2}, {0.4f, 1, kRoadBlockLength}, {0.8f, 0.8f, 0.82f})}),
      qv::Color::white());
}

qv::GameObject& roadBlock(qv::Engine& e, const char* name, float z, const SceneLook& look) {
  qv::GameObject& block = object(e, name, nullptr, {0, 0, z});
  block.setLayer(kWorldLayer);
  texturedStrip(e, block, "asphalt", 0, -0.1f, {2 * kRoadHalfWidth, 0.2f, kRoadBlockLength}, qv::Color::white(),
                look.roadTexture.c_str(), {1, kRoadBlockLength / kTileLength});
  texturedStrip(e, block, "ground", 0, -0.35f, {600, 0.2f, kRoadBlockLength}, look.ground,
                look.cityBlocks ? "" : tex::kGrass, {20, kRoadBlockLength / 30});
  if (look.cityBlocks)
    cityBuildings(e, block);
  else
    highwaySides(e, block);
  addBox(block, {4 * kRoadHalfWidth, 30, kTriggerDepth}, {0, 10, kTriggerInset + kTriggerDepth / 2}, true);
  return block;
}

}  // namespace

void makeRoad(qv::Engine& e, const SceneLook& look) {
  qv::GameObject& a = roadBlock(e, "roadBlockA", kFirstBlockZ, look);
  qv::GameObject& b = roadBlock(e, "roadBlockB", kFirstBlockZ + kRoadBlockLength, look);
  a.addComponent<RoadGenerator>().otherRoadBlock = &b;
  b.addComponent<RoadGenerator>().otherRoadBlock = &a;
}

}  // namespace content
