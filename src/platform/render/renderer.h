// Renderer: draws a mesh with materials on its object's layer; the visibility
// pass records whether any camera sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/matrix.h"
#include "platform/render/color_target.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_world.h"

namespace qv {

// Each renderer owns its materials: a copy of a renderer (instantiate) gets its
// own copies, so changing one car's texture never changes another's. Content
// that wants one material on several renderers says so with setSharedMaterial.
class Renderer final : public Behaviour<Renderer>, public ColorTarget {
 public:
  // Colour tweens tint the first material.
  [[nodiscard]] Color tweenColor() const override { return material().color(); }
  void setTweenColor(Color c) override { material().setColor(c); }

  Renderer();
  explicit Renderer(Mesh mesh, Material material = Material{});
  Renderer(const Renderer& o);

  [[nodiscard]] const Mesh& mesh() const noexcept { return mesh_; }
  void setMesh(Mesh m) {
    mesh_ = std::move(m);
    localBounds_ = mesh_.localBounds();
    boundsVersion_ = 0;
  }

  // Slot 0; a renderer always has at least one material.
  [[nodiscard]] Material& material() { return *materials_[0]; }
  [[nodiscard]] const Material& material() const { return *materials_[0]; }
  [[nodiscard]] const MaterialPtr& materialPtr(std::size_t index = 0) const;
  // The material in a slot, or null past the end.
  [[nodiscard]] Material* materialAt(std::size_t index) const;
  [[nodiscard]] std::size_t materialCount() const noexcept { return materials_.size(); }
  void setMaterial(Material m, std::size_t index = 0);
  void setSharedMaterial(MaterialPtr m, std::size_t index = 0);

  // The object's layer.
  [[nodiscard]] int layer() const;
  // World-space box around the oriented mesh.
  [[nodiscard]] Bounds bounds() const;
  [[nodiscard]] Mat4 localToWorld() const;
  // Seen by some camera at the last visibility pass.
  [[nodiscard]] bool isVisible() const noexcept { return visible_; }

  void onEnable() override;
  [[nodiscard]] std::string_view typeName() const override { return "Renderer"; }

 private:
  friend class VisibilitySystem;
  Mesh mesh_;
  // The visibility pass asks for bounds of every renderer every frame; a model
  // of many parts would otherwise be re-measured each time.
  Bounds localBounds_;
  // The world bounds as of the transform's pose version (0: none yet); most
  // renderers do not move from one frame to the next.
  mutable Bounds worldBounds_;
  mutable std::uint64_t boundsVersion_ = 0;
  std::vector<MaterialPtr> materials_;
  bool visible_ = false;
  RegisteredFlag registered_;
};

}  // namespace qv
