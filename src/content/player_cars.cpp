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
#include "content/vehicle_models.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "run/crash_effect.h"
#include "run/player_car_control.h"

namespace content {
namespace {

struct CarSpec {
  const char* name;
  float carSpeed;
  float turnSpeed;
  float tilt;   // degrees of yaw per unit of sideways speed
  float limit;  // |x| of the road edges the vehicle keeps to
  // The box the crash test uses: the body, not the open racer's wheels.
  qv::Vec3 collider;
};

constexpr CarSpec kCars[kPlayerVehicles] = {
    {"Hunter", 50, 6.0f, 1.0f, 33, {4.0f, 3.16f, 8.0f}},     {"Eagle", 52, 6.3f, 0.95f, 33, {4.0f, 2.96f, 8.4f}},
    {"Racer", 54, 6.6f, 0.9f, 33, {4.2f, 2.8f, 8.6f}},      {"Racer-X", 55, 7.0f, 0.85f, 33, {4.2f, 2.6f, 9.0f}},
    {"F1-Car", 56, 7.4f, 0.8f, 33, {2.6f, 2.07f, 9.5f}},    {"Truck", 58, 7.6f, 0.6f, 32, {5.0f, 4.97f, 11.0f}},
};

struct Emission {
  float rate, lifetime, speed, size, cone;
  qv::Color color;
  float lengthScale;  // streaks, not dots
};

// A particle emitter under `parent`, pointing along its own +z after `euler`;
// a burst plays once for a fifth of a second and starts hidden.
qv::ParticleSystem& emitter(qv::Engine& e, qv::GameObject& parent, const char* name, qv::Vec3 at, qv::Vec3 euler,
                            const Emission& how, bool burst = false) {
  qv::GameObject& o = part(e, name, parent, at);
  o.transform().setLocalEulerAngles(euler);
  auto& ps = o.addComponent<qv::ParticleSystem>();
  ps.emissionRate = how.rate;
  ps.startLifetime = how.lifetime;
  ps.startSpeed = how.speed;
  ps.startSize = how.size;
  ps.coneAngle = how.cone;
  ps.startColor = how.color;
  ps.lengthScale = how.lengthScale;
  ps.followEmitter = !burst;
  ps.maxParticles = 200;
  if (burst) {
    ps.loop = false;
    ps.duration = 0.2f;
    ps.gravityModifier = 3;
    o.setActive(false);
  }
  return ps;
}

qv::GameObject& makeCar(qv::Engine& e, const CarSpec& s, const VehicleModel& model) {
  qv::GameObject& root = e.createTemplate(s.name);
  root.setTag("Player");
  root.setLayer(kWorldLayer);
  root.transform().setPosition({0, 0, kStartZ});
  auto& body = root.addComponent<qv::Rigidbody>();
  body.setUseGravity(false);
  addBox(root, s.collider, {0, s.collider.y / 2, 0});

  auto& control = root.addComponent<playerCarControl>();
  control.carSpeed = s.carSpeed;
  control.turnSpeed = s.turnSpeed;
  control.tilt = s.tilt;
  control.limits = {-s.limit, s.limit};
  control.wheelSpeed = 720;
  control.magnetPowerTime = 5;

  qv::GameObject& carBody = part(e, "carBody", root);
  addRenderer(carBody, model.body, qv::Color::white(), tex::kCarPaint);
  control.carBody = &carBody.transform();
  addGroundShadow(e, root, model);

  static const char* const kWheelNames[] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
  for (std::size_t i = 0; i < model.wheelHubs.size(); ++i) {
    qv::GameObject& wheel =
        part(e, i < 4 ? kWheelNames[i] : "wheel" + std::to_string(i), root, model.wheelHubs[i]);
    addRenderer(wheel, model.wheel, qv::Color::white());
    control.wheelObjs.emplace_back(&wheel.transform());
  }

  // The nitrous effect is found by its name when the vehicle is enabled and
  // shown only while nitrous burns: twin flames at the exhaust with a hot blue
  // core, and speed streaks rushing past both edges of the view.
  qv::GameObject& effect = part(e, "Effect", root);
  for (float side : {-1.0f, 1.0f}) {
    const qv::Vec3 pipe{model.exhaust.x * side, model.exhaust.y, model.exhaust.z - 0.2f};
    emitter(e, effect, side < 0 ? "flameL" : "flameR", pipe, {0, 180, 0},
            {140, 0.14f, 28, 1.3f, 10, {1, 0.5f, 0.12f, 0.9f}, 0});
    emitter(e, effect, side < 0 ? "flameCoreL" : "flameCoreR", pipe, {0, 180, 0},
            {120, 0.07f, 22, 0.7f, 5, {0.55f, 0.75f, 1, 1}, 0});
  }
  for (const qv::Vec3 at : {qv::Vec3{-17, 13, 70}, qv::Vec3{17, 13, 70}, qv::Vec3{-19, 2, 60}, qv::Vec3{19, 2, 60}})
    emitter(e, effect, "speedStreaks", at, {0, 180, 0}, {50, 0.3f, 380, 0.3f, 9, {1, 1, 1, 0.6f}, 0.035f});
  control.particleParent = &effect;

  // At the crash: sparks from the nose and pieces of the body.
  auto& crash = root.addComponent<CrashEffect>();
  const qv::Vec3 nose{0, model.size.y * 0.35f, model.size.z / 2};
  crash.bursts.emplace_back(&emitter(e, root, "crashSparks", nose, {-30, 0, 0},
                                     {600, 0.5f, 45, 0.35f, 70, {1, 0.75f, 0.3f, 1}, 0.02f}, true));
  crash.bursts.emplace_back(&emitter(e, root, "crashDebris", nose, {-50, 0, 0},
                                     {200, 0.9f, 22, 0.8f, 60, {0.35f, 0.35f, 0.38f, 1}, 0}, true));
  return root;
}

}  // namespace

Templates makePlayerCars(qv::Engine& e) {
  Templates cars;
  for (int i = 0; i < kPlayerVehicles; ++i) cars.emplace_back(&makeCar(e, kCars[i], playerVehicleModel(i)));
  return cars;
}

}  // namespace content
