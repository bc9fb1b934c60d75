// Meshes the renderers draw: a few unit primitives, or a small model made of
// primitives (a vehicle of boxes and wheels).
#pragma once

#include <string>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"

namespace qv {

// Unit primitives, centred on the origin: a box of size 1; a quad of size 1 in
// the x-y plane facing -z (towards a camera looking along +z); a cylinder of
// diameter 1 and height 1 along y; a sphere of diameter 1; a wedge filling the
// box below the diagonal from its top back edge (y 0.5, z -0.5) to its bottom
// front edge (y -0.5, z 0.5), so a windscreen or a sloped bonnet is one part.
enum class MeshShape { Box, Quad, Cylinder, Sphere, Wedge };

struct MeshPart {
  MeshShape shape = MeshShape::Box;
  Vec3 offset;                   // centre in the mesh's own space
  Vec3 size{1, 1, 1};            // scales the unit primitive
  // Multiplies the material's colour. A channel above 1 marks a light (a lamp,
  // a lit window): drawn at full strength whatever the sun, with a glow.
  Color color = Color::white();
  Quat rotation;
};

struct Mesh {
  std::string name;
  std::vector<MeshPart> parts;

  static Mesh box(Vec3 size = {1, 1, 1});
  static Mesh quad(Vec2 size = {1, 1});
  static Mesh cylinder(float diameter = 1, float height = 1);
  static Mesh sphere(float diameter = 1);
  static Mesh model(std::string name, std::vector<MeshPart> parts);

  [[nodiscard]] bool empty() const noexcept { return parts.empty(); }
  // The box around every part in the mesh's own space (empty mesh: a point).
  [[nodiscard]] Bounds localBounds() const;
};

}  // namespace qv
