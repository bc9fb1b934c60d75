// Primitive meshes and their bounds.
#include "platform/render/mesh.h"

#include <cmath>

namespace qv {

namespace {
// Builds meshes out of primitive parts and measures the axis-aligned box around them. The
// one-primitive factories share a helper that makes a single centred, unrotated white part, while
// model takes its parts as given. localBounds measures all shapes as boxes, so a turned sphere
// gets a box larger than itself.
Vec3 halfExtents(MeshShape shape, Vec3 size) {
  Vec3 h = size * 0.5f;
  // A quad is flat whatever its size.z, which defaults to 1 in MeshPart.
  if (shape == MeshShape::Quad) h.z = 0;
  return h;
}
Mesh single(std::string name, MeshShape shape, Vec3 size) {
  Mesh m;
  m.name = std::move(name);
  // Positional: the values must follow the field order of MeshPart.
  m.parts.push_back({shape, {}, size, Color::white(), {}});
  return m;
}
}  // namespace

Mesh Mesh::box(Vec3 size) { return single("Box", MeshShape::Box, size); }
Mesh Mesh::quad(Vec2 size) { return single("Quad", MeshShape::Quad, {size.x, size.y, 0}); }
Mesh Mesh::cylinder(float diameter, float height) {
  return single("Cylinder", MeshShape::Cylinder, {diameter, height, diameter});
}
Mesh Mesh::sphere(float diameter) { return single("Sphere", MeshShape::Sphere, {diameter, diameter, diameter}); }
Mesh Mesh::model(std::string name, std::vector<MeshPart> parts) {
  Mesh m;
  m.name = std::move(name);
  m.parts = std::move(parts);
  return m;
}

Bounds Mesh::localBounds() const {
  if (parts.empty()) return {};
  Bounds out;
  bool first = true;
  for (const MeshPart& p : parts) {
    // A rotated part's box: project its half extents onto each axis.
    const Vec3 h = halfExtents(p.shape, p.size);
    const Vec3 ax = p.rotation * Vec3{1, 0, 0}, ay = p.rotation * Vec3{0, 1, 0}, az = p.rotation * Vec3{0, 0, 1};
    // A 2 x 1 x 1 box turned 90 degrees about z has h (1, 0.5, 0.5) and yields e (0.5, 1, 0.5).
    const Vec3 e{std::abs(ax.x) * h.x + std::abs(ay.x) * h.y + std::abs(az.x) * h.z,
                 std::abs(ax.y) * h.x + std::abs(ay.y) * h.y + std::abs(az.y) * h.z,
                 std::abs(ax.z) * h.x + std::abs(ay.z) * h.y + std::abs(az.z) * h.z};
    Bounds b;
    b.center = p.offset;
    b.extents = e;
    // The first part replaces the default bounds; encapsulating into them would stretch the box to
    // wherever they lie.
    if (first) {
      out = b;
      first = false;
    } else {
      out.encapsulate(b);
    }
  }
  return out;
}

}  // namespace qv
