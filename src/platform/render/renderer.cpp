// Renderer: mesh, owned materials and world bounds.
#include "platform/render/renderer.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace qv {

namespace {

// r * (1,0,0), r * (0,1,0) and r * (0,0,1), each as Quat::rotate gives it, with
// the terms that multiply by 0 or 1 left out: the same values to the last bit
// (up to the sign of a zero, which the bounds take the absolute value of).
struct Axes {
  Vec3 x, y, z;
};
Axes axesOf(Quat r) {
  Axes a;
  {
    const float ty = r.z * 2.0f, tz = -r.y * 2.0f;
    a.x = {1.0f + (r.y * tz - r.z * ty), ty * r.w - r.x * tz, tz * r.w + r.x * ty};
  }
  {
    const float tx = -r.z * 2.0f, tz = r.x * 2.0f;
    a.y = {tx * r.w + r.y * tz, 1.0f + (r.z * tx - r.x * tz), tz * r.w - r.y * tx};
  }
  {
    const float tx = r.y * 2.0f, ty = -r.x * 2.0f;
    a.z = {tx * r.w - r.z * ty, ty * r.w + r.z * tx, 1.0f + (r.x * ty - r.y * tx)};
  }
  return a;
}

}  // namespace

Renderer::Renderer() : Renderer(Mesh::box()) {}

Renderer::Renderer(Mesh mesh, Material material) : mesh_(std::move(mesh)), localBounds_(mesh_.localBounds()) {
  materials_.push_back(std::make_shared<Material>(std::move(material)));
}

Renderer::Renderer(const Renderer& o)
    : Behaviour<Renderer>(o), mesh_(o.mesh_), localBounds_(o.localBounds_), visible_(false) {
  materials_.reserve(o.materials_.size());
  for (const MaterialPtr& m : o.materials_) materials_.push_back(std::make_shared<Material>(*m));
}

const MaterialPtr& Renderer::materialPtr(std::size_t index) const {
  if (index >= materials_.size())
    throw std::out_of_range("Renderer: no material " + std::to_string(index) + " (it has " +
                            std::to_string(materials_.size()) + ")");
  return materials_[index];
}

Material* Renderer::materialAt(std::size_t index) const {
  return index < materials_.size() ? materials_[index].get() : nullptr;
}

void Renderer::setMaterial(Material m, std::size_t index) {
  setSharedMaterial(std::make_shared<Material>(std::move(m)), index);
}

void Renderer::setSharedMaterial(MaterialPtr m, std::size_t index) {
  if (!m) throw std::invalid_argument("Renderer: null material");
  // A slot past the end grows the list; the new slots in between copy slot 0.
  while (materials_.size() < index) materials_.push_back(std::make_shared<Material>(*materials_[0]));
  if (index == materials_.size())
    materials_.push_back(std::move(m));
  else
    materials_[index] = std::move(m);
}

int Renderer::layer() const { return gameObject().layer(); }

Mat4 Renderer::localToWorld() const {
  const Transform& t = transform();
  return Mat4::trs(t.position(), t.rotation(), t.lossyScale());
}

Bounds Renderer::bounds() const {
  const Transform& t = transform();
  const std::uint64_t version = t.poseVersion();
  if (version == boundsVersion_) return worldBounds_;
  const Bounds& local = localBounds_;
  const Quat r = t.rotation();
  const Vec3 s = t.lossyScale();
  const Vec3 c = t.position() + r * scaleEach(local.center, s);
  const Vec3 h = scaleEach(local.extents, {std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  const auto [ax, ay, az] = axesOf(r);
  Bounds b;
  b.center = c;
  b.extents = {std::abs(ax.x) * h.x + std::abs(ay.x) * h.y + std::abs(az.x) * h.z,
               std::abs(ax.y) * h.x + std::abs(ay.y) * h.y + std::abs(az.y) * h.z,
               std::abs(ax.z) * h.x + std::abs(ay.z) * h.y + std::abs(az.z) * h.z};
  worldBounds_ = b;
  boundsVersion_ = version;
  return b;
}

void Renderer::onEnable() {
  if (registered_.claim()) gameObject().engine().get<RenderWorld>().add(*this);
}

}  // namespace qv
