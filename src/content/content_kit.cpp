// Builder helpers shared by every scene.
#include "content/content_kit.h"

#include <algorithm>

#include "content/vehicle_models.h"

namespace content {

// The layer is copied from the parent once, at creation. Set a parent's layer before adding
// children, as makeHud does with its UI root, or call setLayerTree afterwards.
qv::GameObject& object(qv::Engine& e, std::string name, qv::GameObject* parent, qv::Vec3 localPos, bool asTemplate) {
  qv::GameObject& o = asTemplate ? e.createTemplate(std::move(name)) : e.createObject(std::move(name));
  if (parent) {
    o.transform().setParent(&parent->transform(), false);
    o.setLayer(parent->layer());
  }
  // Set after parenting, so localPos is an offset from the parent, or from the world origin when
  // there is none.
  o.transform().setLocalPosition(localPos);
  return o;
}

qv::Renderer& addRenderer(qv::GameObject& o, qv::Mesh mesh, qv::Color color, std::string texture) {
  // The material takes the object's name, and that name is what the tester's dump shows as the
  // object's material.
  qv::Material m(o.name(), color, std::move(texture));
  return o.addComponent<qv::Renderer>(std::move(mesh), std::move(m));
}

qv::BoxCollider& addBox(qv::GameObject& o, qv::Vec3 size, qv::Vec3 center, bool trigger) {
  auto& box = o.addComponent<qv::BoxCollider>();
  box.setSize(size);
  box.setCenter(center);
  box.setIsTrigger(trigger);
  return box;
}

qv::TextMesh& addText(qv::GameObject& o, std::string text, float size, qv::Color color, qv::TextAnchor anchor) {
  auto& t = o.addComponent<qv::TextMesh>(std::move(text));
  t.characterSize = size;
  t.color = color;
  t.anchor = anchor;
  // Lines are centred among themselves whatever the anchor; the anchor only places the whole text
  // relative to the object.
  t.alignment = qv::TextAlignment::Center;
  return t;
}

qv::Sprite& addSprite(qv::GameObject& o, qv::Rect rect, qv::Color color, int depth) {
  auto& s = o.addComponent<qv::Sprite>();
  s.rect = rect;
  s.color = color;
  s.depth = depth;
  return s;
}

qv::TextureFace buttonFace(qv::Color face, std::string caption, qv::Color ink, qv::Rect area) {
  qv::TextureFace f;
  f.area = area;
  // Brightening can pass 1, hence the cap: a channel of 0.9 gives 1.125 and is stored as 1, while
  // 0.6 gives 0.75. The darker bottom needs no cap, and alpha is kept unchanged in both.
  f.top = {std::min(1.0f, face.r * 1.25f), std::min(1.0f, face.g * 1.25f), std::min(1.0f, face.b * 1.25f), face.a};
  f.bottom = {face.r * 0.75f, face.g * 0.75f, face.b * 0.75f, face.a};
  f.rim = {1, 1, 1, face.a};
  f.rimWidth = 0.05f;
  f.radius = 0.3f;
  f.caption = std::move(caption);
  f.captionSize = 0.42f;
  f.ink = ink;
  return f;
}

qv::TextureFace panelFace(qv::Rect area) {
  qv::TextureFace f;
  f.area = area;
  f.top = {0.15f, 0.19f, 0.36f, 0.97f};
  f.bottom = {0.06f, 0.08f, 0.17f, 0.97f};
  f.rim = {0.95f, 0.78f, 0.22f, 1};
  f.rimWidth = 0.012f;
  f.radius = 0.06f;
  return f;
}

qv::Label& label(qv::Engine& e, std::string name, qv::GameObject& parent, qv::Rect rect, std::string text, int size,
                 int depth) {
  // Uses object() rather than part(), so the label is a live object even under a template parent.
  auto& l = object(e, std::move(name), &parent).addComponent<qv::Label>();
  l.rect = rect;
  l.text = std::move(text);
  l.fontSize = size;
  l.depth = depth;
  return l;
}

qv::MeshPart boxPart(qv::Vec3 offset, qv::Vec3 size, qv::Color color) {
  return qv::MeshPart{qv::MeshShape::Box, offset, size, color, {}};
}

qv::MeshPart cylinderPart(qv::Vec3 offset, float diameter, float height, qv::Color color, qv::Vec3 euler) {
  // The height runs along the part's own y axis before euler turns it; x and z both take the
  // diameter.
  return qv::MeshPart{qv::MeshShape::Cylinder, offset, {diameter, height, diameter}, color, qv::Quat::euler(euler)};
}

qv::MeshPart spherePart(qv::Vec3 offset, float diameter, qv::Color color) {
  return qv::MeshPart{qv::MeshShape::Sphere, offset, {diameter, diameter, diameter}, color, {}};
}

void addGroundShadow(qv::Engine& e, qv::GameObject& vehicle, const VehicleModel& model) {
  // part() makes the shadow a template when the vehicle is one, and gives it the vehicle's current
  // layer.
  qv::GameObject& o = part(e, "groundShadow", vehicle);
  auto& r = addRenderer(o, qv::Mesh::model("groundShadow", {groundShadowPart(model)}), qv::Color::white(),
                        tex::kGroundShadow);
  // addRenderer has no blend argument, so the mode is set on the renderer's material afterwards.
  r.material().blend = qv::BlendMode::Transparent;
}

// Overwrites the layer of every object in the tree, including any child that was given a different
// one.
void setLayerTree(qv::GameObject& o, int layer) {
  o.walk([layer](qv::GameObject& g) { g.setLayer(layer); });
}

}  // namespace content
