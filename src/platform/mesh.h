// Meshes the renderers draw: a few unit primitives, or a small model made of
// primitives (a vehicle of boxes and wheels).
#pragma once

#include <string>
#include <vector>

#include "platform/bounds.h"
#include "platform/math.h"

namespace qv {

// Unit primitives, centred on the origin: a box of size 1; a quad of size 1 in
// the x-y plane facing -z (towards a camera looking along +z); a cylinder of
// diameter 1 and height 1 along y; a sphere of diameter 1.
enum class MeshShape { Box, Quad, Cylinder, Sphere };

struct MeshPart {
  MeshShape shape = MeshShape::Box;
  Vec3 offset;                   // centre in the mesh's own space
  Vec3 size{1, 1, 1};            // scales the unit primitive
  Color color = Color::white();  // multiplies the material's colour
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
