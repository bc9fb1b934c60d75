// Renderers' own copies of their materials, their bounds, and the texture library.
#include "platform/render/material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_library.h"
#include "support/harness.h"

namespace {

// Checks renderer materials, world bounds and the texture library against small hand-computed
// values. The two renderer tests build objects in an engine owned by the harness, change a
// material, transform or mesh, and read the result back from the component without stepping a
// frame. The texture test needs no engine: it adds images to a local library and follows the
// version number as they are replaced or refused.
TEST(Renderer, CopiesOwnTheirMaterials) {
  qvtest::Harness h;
  auto& tmpl = h.engine().createTemplate("car");
  tmpl.addComponent<qv::Renderer>(qv::Mesh::box(), qv::Material("paint", qv::Color::white(), "red"));
  auto& a = h.engine().instantiate(tmpl);
  auto& b = h.engine().instantiate(tmpl);
  // The write goes through one copy; the other copy and the template still reading "red" shows
  // that instantiate does not leave them on one material.
  a.getComponent<qv::Renderer>()->material().setTexture("_MainTex", "blue");
  EXPECT_EQ(b.getComponent<qv::Renderer>()->material().mainTexture(), "red");
  EXPECT_EQ(tmpl.getComponent<qv::Renderer>()->material().mainTexture(), "red");

  // Shared on purpose: one change shows on both.
  auto shared = std::make_shared<qv::Material>("glow");
  a.getComponent<qv::Renderer>()->setSharedMaterial(shared);
  b.getComponent<qv::Renderer>()->setSharedMaterial(shared);
  shared->setFloat("_Cutoff", 0.5f);
  EXPECT_EQ(b.getComponent<qv::Renderer>()->material().getFloat("_Cutoff"), 0.5f);

  auto& r = *a.getComponent<qv::Renderer>();
  // Writing slot 2 makes the count 3: the list grows to index + 1, so slot 1 exists though nothing
  // was put there.
  r.setMaterial(qv::Material("second"), 2);
  EXPECT_EQ(r.materialCount(), 3u);
  EXPECT_EQ(r.materialAt(2)->name, "second");
  // Past the end the two getters differ: this one answers null, materialPtr throws.
  EXPECT_EQ(r.materialAt(3), nullptr);
  EXPECT_THROW((void)r.materialPtr(3), std::out_of_range);
}

TEST(Renderer, WorldBoundsOfTheOrientedMesh) {
  qvtest::Harness h;
  auto& o = h.engine().createObject("o");
  auto& r = o.addComponent<qv::Renderer>(qv::Mesh::box({2, 1, 4}));
  o.transform().setPosition({10, 0, 0});
  EXPECT_EQ(r.bounds().extents, (qv::Vec3{1, 0.5f, 2}));
  o.transform().setEulerAngles({0, 90, 0});
  EXPECT_NEAR(r.bounds().extents.x, 2, 1e-5f);
  EXPECT_NEAR(r.bounds().extents.z, 1, 1e-5f);
  // Half sizes 1 and 2 both project onto x at 45 degrees: (1 + 2) * cos 45 = 3 / sqrt 2, about
  // 2.12.
  o.transform().setEulerAngles({0, 45, 0});
  EXPECT_NEAR(r.bounds().extents.x, 3 / std::sqrt(2.0f), 1e-5f);
  // A model's parts, offset and scaled by a parent.
  auto& parent = h.engine().createObject("p");
  parent.transform().setLocalScale({2, 2, 2});
  auto& child = h.engine().createObject("c");
  child.transform().setParent(&parent.transform(), false);
  auto& m = child.addComponent<qv::Renderer>(qv::Mesh::model(
      "car",
      {{qv::MeshShape::Box, {0, 0.5f, 0}, {2, 1, 4}, qv::Color::white(), {}},
       {qv::MeshShape::Cylinder, {1, 0, 1.5f}, {0.6f, 0.3f, 0.6f}, qv::Color::black(), qv::Quat::euler(0, 0, 90)}}));
  qv::Bounds b = m.bounds();
  // Rolled 90 degrees about z, the cylinder has its 0.6 diameter upright: 0 - 0.3, doubled by the
  // parent, is -0.6, below the box's bottom at 0.
  EXPECT_NEAR(b.min().y, -0.6f, 1e-5f);
  EXPECT_NEAR(b.max().y, 2.0f, 1e-5f);
  // The cylinder's 0.3 height now lies along x, so it reaches 1.15 before scaling, past the box's
  // 1.
  EXPECT_NEAR(b.max().x, 2 * (1 + 0.15f), 1e-5f);
  EXPECT_NEAR(b.max().z, 4.0f, 1e-5f);
  // A new mesh is measured anew.
  m.setMesh(qv::Mesh::box({6, 6, 6}));
  EXPECT_NEAR(m.bounds().max().y, 2 * 3.0f, 1e-5f);
}

TEST(TextureLibrary, NamedImages) {
  qv::TextureLibrary lib;
  const qv::Texture& t = lib.add("stripes", 4, 2, [](int x, int y) {
    return x % 2 ? qv::Color{1, 0, 0, 1} : qv::Color{0, 0, 1, y ? 0.5f : 1.0f};
  });
  EXPECT_EQ(t.version, 1u);
  EXPECT_EQ(lib.get("stripes")->pixel(1, 0), (qv::Color{1, 0, 0, 1}));
  // Channels are stored as bytes, so 0.5 comes back as 127/255 or 128/255, about 0.002 off.
  EXPECT_NEAR(lib.get("stripes")->pixel(0, 1).a, 0.5f, 0.003f);
  EXPECT_EQ(lib.get("missing"), nullptr);
  lib.add("stripes", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
  EXPECT_EQ(lib.get("stripes")->version, 2u) << "a replacement is re-uploaded";
  EXPECT_EQ(lib.get("stripes")->width, 1);

  struct Bad {
    const char* name;
    int w, h;
    std::size_t bytes;
  } bad[] = {{"", 1, 1, 4}, {"zero", 0, 1, 0}, {"short", 2, 2, 12}, {"long", 1, 1, 8}};
  // A pixel takes 4 bytes. The empty name and the zero width come with matching byte counts, so
  // they fail on their own; 2x2 needs 16 bytes, not 12, and 1x1 needs 4, not 8.
  for (const Bad& b : bad) {
    EXPECT_THROW(lib.add(b.name, b.w, b.h, std::vector<std::uint8_t>(b.bytes)), std::invalid_argument) << b.name;
    EXPECT_FALSE(lib.has(b.name)) << b.name;
  }
  EXPECT_THROW(lib.add("stripes", 2, 2, std::vector<std::uint8_t>(3)), std::invalid_argument);
  EXPECT_EQ(lib.get("stripes")->version, 2u) << "a bad replacement keeps what was stored";
}

}  // namespace
