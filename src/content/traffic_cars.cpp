// Traffic vehicle templates: cars, vans and heavy vehicles, most driving our
// way and two coming towards us (turned 180 degrees, so their own +z is our -z).
//
// Speeds stay below every player vehicle's braked speed, so traffic that drives
// our way is always overtaken and leaves the view behind the player, where it
// removes itself. They stay close to it, too: traffic spawned ahead then closes
// slowly enough for a player to see it, react and move over (two to three
// seconds). Oncoming traffic closes at our speed plus its own, about a second
// and a half from where it appears even when slow, so only two of the ten come
// towards us. Colours stand out from the grey road.
#include <string>

#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "platform/rigidbody.h"
#include "run/just_one_heavy_vechile_on_scene.h"
#include "run/traffic_car.h"

namespace content {
namespace {

enum class Kind { Car, Van, Heavy };

struct TrafficSpec {
  const char* name;
  Kind kind;
  bool oncoming;
  float speed;
  float wheelTurnSpeed;
  qv::Color paint;
  qv::Vec3 size;  // width, height, length
};

// The run draws positions 3, 6, ..., 30 of the list; these are them, in order.
constexpr TrafficSpec kTraffic[] = {
    {"sedanBlue", Kind::Car, false, 130, 360, {0.2f, 0.35f, 0.8f}, {4.2f, 3.0f, 8.5f}},
    {"hatchWhite", Kind::Car, false, 115, 380, {0.92f, 0.92f, 0.9f}, {4.0f, 3.2f, 7.0f}},
    {"vanOrange", Kind::Van, false, 105, 300, {0.95f, 0.45f, 0.1f}, {4.6f, 4.6f, 10.0f}},
    {"truckHeavy", Kind::Heavy, false, 95, 200, {0.75f, 0.3f, 0.1f}, {5.4f, 6.5f, 18.0f}},
    {"sedanOncoming", Kind::Car, true, 50, 360, {0.15f, 0.55f, 0.3f}, {4.2f, 3.0f, 8.5f}},
    {"pickupRed", Kind::Car, false, 120, 340, {0.7f, 0.1f, 0.12f}, {4.4f, 3.4f, 9.0f}},
    {"vanWhite", Kind::Van, false, 110, 300, {0.95f, 0.95f, 0.95f}, {4.6f, 4.6f, 10.0f}},
    {"busHeavy", Kind::Heavy, false, 90, 180, {0.95f, 0.75f, 0.1f}, {5.4f, 6.0f, 20.0f}},
    {"sportsYellow", Kind::Car, false, 140, 420, {0.98f, 0.85f, 0.05f}, {4.2f, 2.6f, 8.8f}},
    {"taxiOncoming", Kind::Car, true, 40, 360, {1.0f, 0.8f, 0.0f}, {4.2f, 3.0f, 8.5f}},
};

qv::Color tinted(qv::Color c, qv::Color t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a}; }

qv::Mesh bodyMesh(const TrafficSpec& s, qv::Color paint) {
  const float w = s.size.x, h = s.size.y, l = s.size.z;
  const qv::Color glass{0.15f, 0.2f, 0.3f}, dark{0.2f, 0.2f, 0.22f};
  const qv::Color front{1, 0.95f, 0.7f}, rear{0.9f, 0.05f, 0.05f};
  std::vector<qv::MeshPart> parts;
  switch (s.kind) {
    case Kind::Car:
      parts = {boxPart({0, h * 0.35f, 0}, {w, h * 0.45f, l}, paint),
               boxPart({0, h * 0.75f, -l * 0.05f}, {w * 0.85f, h * 0.4f, l * 0.5f}, paint),
               boxPart({0, h * 0.75f, l * 0.2f}, {w * 0.8f, h * 0.32f, 0.1f}, glass)};
      break;
    case Kind::Van:
      parts = {boxPart({0, h * 0.55f, -l * 0.05f}, {w, h * 0.8f, l * 0.9f}, paint),
               boxPart({0, h * 0.7f, l * 0.41f}, {w * 0.9f, h * 0.35f, 0.1f}, glass)};
      break;
    case Kind::Heavy:
      // A cab at the front and a long box behind it.
      parts = {boxPart({0, h * 0.45f, l * 0.4f}, {w, h * 0.6f, l * 0.2f}, paint),
               boxPart({0, h * 0.6f, l * 0.5f}, {w * 0.9f, h * 0.25f, 0.1f}, glass),
               boxPart({0, h * 0.55f, -l * 0.1f}, {w, h * 0.85f, l * 0.78f}, dark),
               boxPart({0, h * 0.2f, 0}, {w * 0.9f, h * 0.15f, l}, dark)};
      break;
  }
  parts.push_back(boxPart({w * 0.33f, h * 0.3f, l * 0.5f}, {0.7f, 0.35f, 0.1f}, front));
  parts.push_back(boxPart({-w * 0.33f, h * 0.3f, l * 0.5f}, {0.7f, 0.35f, 0.1f}, front));
  parts.push_back(boxPart({w * 0.33f, h * 0.3f, -l * 0.5f}, {0.7f, 0.35f, 0.1f}, rear));
  parts.push_back(boxPart({-w * 0.33f, h * 0.3f, -l * 0.5f}, {0.7f, 0.35f, 0.1f}, rear));
  return qv::Mesh::model(std::string(s.name) + "Body", std::move(parts));
}

qv::GameObject& makeTraffic(qv::Engine& e, const TrafficSpec& s, const SceneLook& look) {
  qv::GameObject& root = e.createTemplate(s.name);
  root.setTag("trafficCar");  // holds both "trafficCar" (the player's crash) and "traffic" (each other)
  root.setLayer(kWorldLayer);
  if (s.oncoming) root.transform().setEulerAngles({0, 180, 0});
  addRenderer(root, bodyMesh(s, tinted(s.paint, look.trafficTint)), qv::Color::white(), tex::kCarPaint);
  addBox(root, s.size, {0, s.size.y / 2, 0});
  root.addComponent<qv::Rigidbody>().freezeAll();
  auto& car = root.addComponent<trafficCar>();
  car.speed = s.speed;
  car.wheelTurnSpeed = s.wheelTurnSpeed;
  if (s.kind == Kind::Heavy) root.addComponent<JustOneHeavyVechileOnScene>();

  const float d = s.kind == Kind::Heavy ? 2.2f : 1.5f;
  const float wx = s.size.x / 2 - 0.2f, wz = s.size.z * 0.35f;
  const int axles = s.kind == Kind::Heavy ? 3 : 2;
  for (int a = 0; a < axles; ++a) {
    float z = axles == 2 ? (a == 0 ? wz : -wz) : wz - static_cast<float>(a) * wz;
    for (float x : {-wx, wx}) {
      std::string name = "wheel" + std::to_string(a) + (x < 0 ? "L" : "R");
      qv::GameObject& wheel = part(e, std::move(name), root, {x, d / 2, z});
      addRenderer(wheel, qv::Mesh::model("wheel", {cylinderPart({}, d, 0.8f, {0.08f, 0.08f, 0.08f}, {0, 0, 90})}),
                  qv::Color::white());
      car.wheelObjs.emplace_back(&wheel.transform());
    }
  }
  return root;
}

}  // namespace

Templates makeTrafficCars(qv::Engine& e, const SceneLook& look) {
  Templates used;
  for (const TrafficSpec& s : kTraffic) used.emplace_back(&makeTraffic(e, s, look));
  // The list has 31 places and the run draws only every third from 3 on. The
  // places it never draws repeat the next drawn vehicle, so nothing in the list
  // is empty.
  Templates list(31);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::size_t k = i < 3 ? 0 : i / 3 - 1 + (i % 3 ? 1 : 0);
    list[i] = used[k < used.size() ? k : used.size() - 1];
  }
  return list;
}

}  // namespace content
