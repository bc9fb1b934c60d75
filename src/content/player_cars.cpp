// The six player vehicle templates, in the order of the vehicle-selection screen.
//
// Forward speed is carSpeed x turnSpeed and sideways speed at full tilt is
// 2 x turnSpeed, so each step up the shop is a little faster and steers a
// little quicker. Traffic spawns 410-490 units ahead; the slowest vehicle
// still has over a second to move a car's width sideways before reaching
// oncoming traffic, and its braked speed stays above every traffic speed, so no
// traffic vehicle ever pulls away out of view ahead.
#include <string>

#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "platform/particle_system.h"
#include "platform/rigidbody.h"
#include "run/player_car_control.h"

namespace content {
namespace {

struct CarSpec {
  const char* name;
  float carSpeed;
  float turnSpeed;
  float tilt;   // degrees of yaw per unit of sideways speed
  float limit;  // |x| of the road edges the vehicle keeps to
  qv::Color paint;
  qv::Vec3 size;  // width, height, length of the body
  float wheelDiameter;
  bool openWheels;  // the race car: wheels outside a narrow body
};

constexpr CarSpec kCars[] = {
    {"Hunter", 50, 6.0f, 1.0f, 33, {0.85f, 0.1f, 0.1f}, {4.0f, 2.6f, 8.0f}, 1.6f, false},
    {"Eagle", 52, 6.3f, 0.95f, 33, {0.95f, 0.85f, 0.15f}, {4.0f, 2.4f, 8.4f}, 1.6f, false},
    {"Racer", 54, 6.6f, 0.9f, 33, {0.1f, 0.35f, 0.9f}, {4.2f, 2.2f, 8.6f}, 1.7f, false},
    {"Racer-X", 55, 7.0f, 0.85f, 33, {0.1f, 0.1f, 0.12f}, {4.2f, 2.0f, 9.0f}, 1.7f, false},
    {"F1-Car", 56, 7.4f, 0.8f, 33, {0.9f, 0.4f, 0.05f}, {2.6f, 1.4f, 9.5f}, 1.9f, true},
    {"Truck", 58, 7.6f, 0.6f, 32, {0.25f, 0.55f, 0.3f}, {5.0f, 4.2f, 11.0f}, 2.2f, false},
};

qv::Mesh bodyMesh(const CarSpec& s) {
  const qv::Color paint = s.paint, glass{0.15f, 0.2f, 0.3f}, light{1, 0.95f, 0.7f}, tail{0.9f, 0.05f, 0.05f};
  const float w = s.size.x, h = s.size.y, l = s.size.z, lift = s.wheelDiameter * 0.35f;
  std::vector<qv::MeshPart> parts;
  if (s.openWheels) {
    parts = {boxPart({0, lift + h * 0.3f, 0}, {w, h * 0.6f, l}, paint),
             boxPart({0, lift + h * 0.8f, -l * 0.1f}, {w * 0.5f, h * 0.5f, l * 0.25f}, glass),
             boxPart({0, lift + h * 0.25f, l * 0.5f}, {w * 2.2f, h * 0.15f, 1.0f}, paint),    // front wing
             boxPart({0, lift + h * 1.1f, -l * 0.48f}, {w * 2.0f, h * 0.15f, 1.2f}, paint)};  // rear wing
  } else {
    parts = {boxPart({0, lift + h * 0.3f, 0}, {w, h * 0.6f, l}, paint),
             boxPart({0, lift + h * 0.78f, -l * 0.08f}, {w * 0.86f, h * 0.4f, l * 0.5f}, paint),
             boxPart({0, lift + h * 0.78f, l * 0.18f}, {w * 0.8f, h * 0.34f, 0.1f}, glass),
             boxPart({w * 0.32f, lift + h * 0.35f, l * 0.5f}, {0.8f, 0.4f, 0.1f}, light),
             boxPart({-w * 0.32f, lift + h * 0.35f, l * 0.5f}, {0.8f, 0.4f, 0.1f}, light),
             boxPart({w * 0.32f, lift + h * 0.35f, -l * 0.5f}, {0.8f, 0.4f, 0.1f}, tail),
             boxPart({-w * 0.32f, lift + h * 0.35f, -l * 0.5f}, {0.8f, 0.4f, 0.1f}, tail)};
  }
  return qv::Mesh::model(std::string(s.name) + "Body", std::move(parts));
}

qv::GameObject& makeCar(qv::Engine& e, const CarSpec& s) {
  qv::GameObject& root = e.createTemplate(s.name);
  root.setTag("Player");
  root.setLayer(kWorldLayer);
  root.transform().setPosition({0, 0, kStartZ});
  auto& body = root.addComponent<qv::Rigidbody>();
  body.setUseGravity(false);
  const float lift = s.wheelDiameter * 0.35f;
  const float height = lift + s.size.y;
  addBox(root, {s.size.x, height, s.size.z}, {0, height / 2, 0});

  auto& control = root.addComponent<playerCarControl>();
  control.carSpeed = s.carSpeed;
  control.turnSpeed = s.turnSpeed;
  control.tilt = s.tilt;
  control.limits = {-s.limit, s.limit};
  control.wheelSpeed = 720;
  control.magnetPowerTime = 5;

  qv::GameObject& carBody = part(e, "carBody", root);
  addRenderer(carBody, bodyMesh(s), qv::Color::white(), tex::kCarPaint);
  control.carBody = &carBody.transform();

  // Wheels spin about their own x: the cylinder is laid along x inside the mesh.
  const float wx = s.openWheels ? s.size.x * 0.5f + 0.6f : s.size.x * 0.5f - 0.2f;
  const float wz = s.size.z * 0.32f, r = s.wheelDiameter / 2;
  const struct {
    const char* name;
    float x, z;
  } wheels[] = {{"wheelFL", -wx, wz}, {"wheelFR", wx, wz}, {"wheelRL", -wx, -wz}, {"wheelRR", wx, -wz}};
  for (const auto& w : wheels) {
    qv::GameObject& wheel = part(e, w.name, root, {w.x, r, w.z});
    qv::Mesh m = qv::Mesh::model(
        "wheel", {cylinderPart({}, s.wheelDiameter, s.openWheels ? 1.4f : 0.9f, {0.08f, 0.08f, 0.08f}, {0, 0, 90}),
                  boxPart({0, 0, 0}, {0.95f, s.wheelDiameter * 0.5f, 0.2f}, {0.7f, 0.7f, 0.7f})});
    addRenderer(wheel, std::move(m), qv::Color::white());
    control.wheelObjs.emplace_back(&wheel.transform());
  }

  // The nitrous flame streams backwards from the tail; it is found by its name
  // when the vehicle is enabled and shown only while nitrous burns.
  qv::GameObject& effect = part(e, "Effect", root, {0, lift + s.size.y * 0.3f, -s.size.z / 2 - 0.3f});
  effect.transform().setLocalEulerAngles({0, 180, 0});
  auto& flame = effect.addComponent<qv::ParticleSystem>();
  flame.emissionRate = 80;
  flame.startLifetime = 0.25f;
  flame.startSpeed = 30;
  flame.startSize = 1.2f;
  flame.coneAngle = 12;
  flame.startColor = {0.5f, 0.7f, 1, 0.9f};
  flame.maxParticles = 40;
  control.particleParent = &effect;
  return root;
}

}  // namespace

Templates makePlayerCars(qv::Engine& e) {
  Templates cars;
  for (const CarSpec& s : kCars) cars.emplace_back(&makeCar(e, s));
  return cars;
}

}  // namespace content
