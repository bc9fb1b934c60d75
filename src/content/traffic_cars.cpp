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
#include <string_view>

#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "content/vehicle_models.h"
#include "platform/physics/rigidbody.h"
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

// The model for a vehicle of the list, told apart by its kind and its name.
VehicleStyle styleOf(const TrafficSpec& s) {
  const std::string_view name = s.name;
  switch (s.kind) {
    case Kind::Heavy:
      return name.find("bus") != std::string_view::npos ? VehicleStyle::Bus : VehicleStyle::Lorry;
    case Kind::Van:
      return VehicleStyle::Van;
    case Kind::Car:
      break;
  }
  if (name.find("hatch") != std::string_view::npos) return VehicleStyle::Hatchback;
  if (name.find("pickup") != std::string_view::npos) return VehicleStyle::PickupTruck;
  if (name.find("sports") != std::string_view::npos) return VehicleStyle::SportsCar;
  if (name.find("taxi") != std::string_view::npos) return VehicleStyle::Taxi;
  return VehicleStyle::Saloon;
}

qv::GameObject& makeTraffic(qv::Engine& e, const TrafficSpec& s, const SceneLook& look) {
  qv::GameObject& root = e.createTemplate(s.name);
  root.setTag("trafficCar");  // holds both "trafficCar" (the player's crash) and "traffic" (each other)
  root.setLayer(kWorldLayer);
  if (s.oncoming) root.transform().setEulerAngles({0, 180, 0});
  const VehicleModel model = vehicleModel(styleOf(s), tinted(s.paint, look.trafficTint));
  addRenderer(root, model.body, qv::Color::white(), tex::kCarPaint);
  addBox(root, s.size, {0, s.size.y / 2, 0});
  root.addComponent<qv::Rigidbody>().freezeAll();
  auto& car = root.addComponent<trafficCar>();
  car.speed = s.speed;
  car.wheelTurnSpeed = s.wheelTurnSpeed;
  if (s.kind == Kind::Heavy) root.addComponent<JustOneHeavyVechileOnScene>();
  addGroundShadow(e, root, model);
  for (std::size_t i = 0; i < model.wheelHubs.size(); ++i) {
    const qv::Vec3 hub = model.wheelHubs[i];
    std::string name = "wheel" + std::to_string(i / 2) + (hub.x < 0 ? "L" : "R");
    qv::GameObject& wheel = part(e, std::move(name), root, hub);
    addRenderer(wheel, model.wheel, qv::Color::white());
    car.wheelObjs.emplace_back(&wheel.transform());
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
