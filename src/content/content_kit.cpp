// Builder helpers shared by every scene.
#include "content/content_kit.h"

#include "content/vehicle_models.h"

namespace content {

// Small builders from which the scenes are put together. object() creates an object or a template,
// the add functions attach a component to an object the caller already has, and the part functions
// only return mesh pieces by value, to be combined into a model. The add functions return
// references, so a caller can go on setting fields that have no parameter here.
qv::GameObject& object(qv::Engine& e, std::string name, qv::GameObject* parent, qv::Vec3 localPos, bool asTemplate) {
  qv::GameObject& o = asTemplate ? e.createTemplate(std::move(name)) : e.createObject(std::move(name));
  if (parent) {
    o.transform().setParent(&parent->transform(), false);
    // The layer is copied once, at creation. A later change on the parent does not reach this
    // object; setLayerTree is for that.
    o.setLayer(parent->layer());
  }
  o.transform().setLocalPosition(localPos);
  return o;
}

qv::Renderer& addRenderer(qv::GameObject& o, qv::Mesh mesh, qv::Color color, std::string texture) {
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

// Unlike addText and addSprite, this makes its own child object, which takes the parent's layer
// through object().
qv::Label& label(qv::Engine& e, std::string name, qv::GameObject& parent, qv::Rect rect, std::string text, int size,
                 int depth) {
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

// The height runs along y before `euler` turns the part: diameter 0.6 and height 0.2 give the size
// {0.6, 0.2, 0.6}.
qv::MeshPart cylinderPart(qv::Vec3 offset, float diameter, float height, qv::Color color, qv::Vec3 euler) {
  return qv::MeshPart{qv::MeshShape::Cylinder, offset, {diameter, height, diameter}, color, qv::Quat::euler(euler)};
}

qv::MeshPart spherePart(qv::Vec3 offset, float diameter, qv::Color color) {
  return qv::MeshPart{qv::MeshShape::Sphere, offset, {diameter, diameter, diameter}, color, {}};
}

void addGroundShadow(qv::Engine& e, qv::GameObject& vehicle, const VehicleModel& model) {
  qv::GameObject& o = part(e, "groundShadow", vehicle);
  auto& r = addRenderer(o, qv::Mesh::model("groundShadow", {groundShadowPart(model)}), qv::Color::white(),
                        tex::kGroundShadow);
  // Set on the renderer's own material afterwards, since addRenderer has no parameter for the
  // blend mode.
  r.material().blend = qv::BlendMode::Transparent;
}

void setLayerTree(qv::GameObject& o, int layer) {
  o.walk([layer](qv::GameObject& g) { g.setLayer(layer); });
}

}  // namespace content
