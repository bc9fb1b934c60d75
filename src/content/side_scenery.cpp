// Road-side scenery of the highway: trees, rocks, poles and buildings. Each is
// one renderer (a small model of primitives) so that one visibility test per
// object decides its removal.
#include <string>

#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "run/destroyer.h"
#include "run/rock_rotate.h"

namespace content {
namespace {

const qv::Color kBark{0.4f, 0.26f, 0.13f}, kLeaf{0.2f, 0.55f, 0.2f}, kPine{0.1f, 0.4f, 0.2f};
const qv::Color kStone{0.5f, 0.5f, 0.52f}, kSteel{0.7f, 0.72f, 0.75f}, kLamp{1, 0.95f, 0.7f};

qv::GameObject& scenery(qv::Engine& e, const char* name, std::vector<qv::MeshPart> parts, const char* texture = "") {
  qv::GameObject& o = e.createTemplate(name);
  o.setLayer(kWorldLayer);
  addRenderer(o, qv::Mesh::model(name, std::move(parts)), qv::Color::white(), texture);
  o.addComponent<Destroyer>();
  o.addComponent<rockRotate>();
  return o;
}

}  // namespace

Templates makeSideScenery(qv::Engine& e) {
  return {
      &scenery(e, "tree", {cylinderPart({0, 4, 0}, 1.6f, 8, kBark), spherePart({0, 11, 0}, 10, kLeaf)}),
      &scenery(e, "pineTree",
               {cylinderPart({0, 3, 0}, 1.4f, 6, kBark), boxPart({0, 8, 0}, {9, 4, 9}, kPine),
                boxPart({0, 12, 0}, {6.5f, 4, 6.5f}, kPine), boxPart({0, 15.5f, 0}, {3.5f, 3, 3.5f}, kPine)}),
      &scenery(e, "rock",
               {boxPart({0, 2, 0}, {7, 4, 5}, kStone), boxPart({2.5f, 1.2f, 2}, {3, 2.4f, 3}, kStone),
                spherePart({-2, 3.5f, -1}, 3.5f, kStone)}),
      &scenery(e, "lampPole",
               {cylinderPart({0, 7, 0}, 0.6f, 14, kSteel), boxPart({0, 14, -1.5f}, {0.6f, 0.5f, 3.5f}, kSteel),
                boxPart({0, 13.6f, -3}, {1.2f, 0.3f, 1.2f}, kLamp)}),
      &scenery(
          e, "farmHouse",
          {boxPart({0, 5, 0}, {16, 10, 12}, {0.85f, 0.8f, 0.7f}), boxPart({0, 11, 0}, {17, 2, 13}, {0.6f, 0.2f, 0.15f}),
           boxPart({0, 13, 0}, {12, 2, 10}, {0.6f, 0.2f, 0.15f})},
          tex::kWindows),
      &scenery(e, "bush", {spherePart({0, 1.5f, 0}, 4, kLeaf), spherePart({2, 1.2f, 1}, 3, kLeaf)}),
      // The run's draw stops one short of the end of the list.
      &scenery(e, "oldOak", {cylinderPart({0, 5, 0}, 2.4f, 10, kBark), spherePart({0, 14, 0}, 14, kLeaf)}),
  };
}

}  // namespace content
