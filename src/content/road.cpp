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

// Highway blocks: a river along the left with flowing water.
void river(qv::Engine& e, qv::GameObject& block) {
  qv::GameObject& river = part(e, "river", block, {-150, -0.1f, kRoadBlockLength / 2});
  auto& r = addRenderer(river, qv::Mesh::box({50, 0.2f, kRoadBlockLength}), qv::Color::white(), tex::kWater);
  r.material().setTextureScale(qv::Material::kMainTex, {2, kRoadBlockLength / 50});
  auto& flow = river.addComponent<scrollUv>();
  flow.uvAnimationRate = {0.05f, -0.4f};
}

qv::GameObject& roadBlock(qv::Engine& e, const char* name, float z, const SceneLook& look) {
  qv::GameObject& block = object(e, name, nullptr, {0, 0, z});
  block.setLayer(kWorldLayer);
  texturedStrip(e, block, "asphalt", 0, -0.1f, {2 * kRoadHalfWidth, 0.2f, kRoadBlockLength}, qv::Color::white(),
                look.roadTexture.c_str(), {1, kRoadBlockLength / kTileLength});
  // The ground reaches past the farthest hills, so no edge shows at the horizon.
  texturedStrip(e, block, "ground", 0, -0.35f, {4000, 0.2f, kRoadBlockLength}, look.ground,
                look.cityBlocks ? "" : tex::kGrass, {130, kRoadBlockLength / 30});
  if (look.cityBlocks) {
    cityStreet(e, block);
  } else {
    river(e, block);
    highwayRoadside(e, block);
  }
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
