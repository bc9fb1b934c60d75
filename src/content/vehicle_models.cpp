// Each model is a handful of parts: a lower body with bumpers, a bonnet and a
// boot, a cabin of dark glass under a painted roof with pillars, and lamps
// that glow (colours above 1). Wheels carry a tyre, a rim, a hub and a spoke
// so that their spin shows.
#include "content/vehicle_models.h"

#include <algorithm>
#include <string>
#include <utility>

namespace content {
namespace {

using qv::Color;
using qv::MeshPart;
using qv::MeshShape;
using qv::Vec3;

const Color kGlass{0.1f, 0.14f, 0.2f}, kTrim{0.09f, 0.09f, 0.1f}, kChrome{0.78f, 0.8f, 0.84f};
const Color kHeadLamp{1.7f, 1.65f, 1.4f}, kTailLamp{1.6f, 0.08f, 0.06f}, kIndicator{1.6f, 0.75f, 0.1f};

Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

class Parts {
 public:
  void box(Vec3 at, Vec3 size, Color c) { parts_.push_back({MeshShape::Box, at, size, c, {}}); }
  // Slope towards +z (a windscreen, a nose); `back` turns it to face -z.
  void wedge(Vec3 at, Vec3 size, Color c, bool back = false) {
    parts_.push_back({MeshShape::Wedge, at, size, c, back ? qv::Quat::euler(0, 180, 0) : qv::Quat{}});
  }
  void cylinder(Vec3 at, float diameter, float length, Color c, Vec3 euler) {
    parts_.push_back({MeshShape::Cylinder, at, {diameter, length, diameter}, c, qv::Quat::euler(euler)});
  }
  void sphere(Vec3 at, float d, Color c) { parts_.push_back({MeshShape::Sphere, at, {d, d, d}, c, {}}); }
  // A pair of lamps on the face at z, mirrored across the centre line.
  void lamps(float x, float y, float z, Vec3 size, Color c) {
    box({x, y, z}, size, c);
    box({-x, y, z}, size, c);
  }
  std::vector<MeshPart> take() { return std::move(parts_); }

 private:
  std::vector<MeshPart> parts_;
};

// Where a passenger car's pieces go along its length, as shares of it.
struct CarLines {
  float w, l;
  float lift;        // underside above the ground
  float bodyHeight;  // lower body, up to the bonnet line
  float cabinFrom, cabinTo;  // cabin along z, -0.5 (tail) to 0.5 (nose)
  float cabinHeight;
  float screen, rearScreen;  // lengths of the sloped windscreen and rear window
};

void passengerCar(Parts& p, const CarLines& c, Color paint) {
  const float w = c.w, l = c.l, y0 = c.lift, yb = c.lift + c.bodyHeight;
  // Lower body and a slightly narrower bonnet-to-boot top, so the sides read
  // as panels with a shoulder line.
  p.box({0, (y0 + yb) / 2, 0}, {w, yb - y0, l * 0.94f}, paint);
  p.box({0, yb - 0.05f, 0}, {w * 0.96f, 0.12f, l * 0.9f}, shade(paint, 1.08f));
  // The nose slopes down to the bumper.
  p.wedge({0, yb - 0.2f, l * 0.47f}, {w * 0.98f, 0.4f, l * 0.06f}, paint);
  // Bumpers and a grille.
  p.box({0, y0 + 0.3f, l * 0.48f}, {w * 1.02f, 0.55f, l * 0.06f}, kTrim);
  p.box({0, y0 + 0.3f, -l * 0.48f}, {w * 1.02f, 0.55f, l * 0.06f}, kTrim);
  p.box({0, yb - 0.55f, l * 0.475f}, {w * 0.45f, 0.45f, 0.1f}, kTrim);
  // Cabin: dark glass between the windscreen and the rear window, a painted
  // roof, and pillars that split the side windows.
  const float z0 = c.cabinFrom * l, z1 = c.cabinTo * l, hc = c.cabinHeight, yc = yb + hc / 2;
  const float gw = w * 0.84f, sf = c.screen * l, sr = c.rearScreen * l;
  const float midFrom = z0 + sr, midTo = z1 - sf;
  p.box({0, yc, (midFrom + midTo) / 2}, {gw, hc, midTo - midFrom}, kGlass);
  p.wedge({0, yc, midTo + sf / 2}, {gw, hc, sf}, kGlass);
  p.wedge({0, yc, midFrom - sr / 2}, {gw, hc, sr}, kGlass, true);
  p.box({0, yb + hc + 0.06f, (midFrom + midTo) / 2}, {gw * 0.98f, 0.14f, (midTo - midFrom) + 0.3f}, paint);
  p.box({0, yc, midTo - 0.1f}, {gw * 1.02f, hc, 0.22f}, paint);              // A pillars
  p.box({0, yc, (midFrom + midTo) / 2}, {gw * 1.02f, hc, 0.25f}, paint);     // B pillars
  p.box({0, yc, midFrom + 0.12f}, {gw * 1.02f, hc, 0.3f}, paint);            // C pillars
  // Mirrors.
  p.box({w * 0.52f, yb + 0.25f, midTo - 0.2f}, {0.35f, 0.25f, 0.4f}, paint);
  p.box({-w * 0.52f, yb + 0.25f, midTo - 0.2f}, {0.35f, 0.25f, 0.4f}, paint);
  // Lamps.
  p.lamps(w * 0.34f, yb - 0.35f, l * 0.5f - 0.05f, {w * 0.22f, 0.32f, 0.12f}, kHeadLamp);
  p.lamps(w * 0.36f, yb - 0.35f, -l * 0.5f + 0.05f, {w * 0.2f, 0.35f, 0.12f}, kTailLamp);
  p.lamps(w * 0.47f, y0 + 0.3f, l * 0.49f, {0.2f, 0.2f, 0.1f}, kIndicator);
}

struct Wheels {
  float diameter, width, x, frontZ, rearZ;
  int axles = 2;
};

void addHubs(std::vector<Vec3>& hubs, const Wheels& w) {
  for (int a = 0; a < w.axles; ++a) {
    const float t = w.axles == 1 ? 0 : static_cast<float>(a) / static_cast<float>(w.axles - 1);
    const float z = w.frontZ + (w.rearZ - w.frontZ) * t;
    hubs.push_back({-w.x, w.diameter / 2, z});
    hubs.push_back({w.x, w.diameter / 2, z});
  }
}

qv::Mesh wheelMesh(float d, float width, Color rim) {
  Parts p;
  p.cylinder({}, d, width, kTrim, {0, 0, 90});
  p.cylinder({}, d * 0.62f, width + 0.06f, rim, {0, 0, 90});
  p.cylinder({}, d * 0.2f, width + 0.12f, shade(rim, 0.55f), {0, 0, 90});
  p.box({}, {width + 0.09f, d * 0.56f, d * 0.1f}, shade(rim, 0.45f));
  return qv::Mesh::model("wheel", p.take());
}

VehicleModel finish(std::string name, Parts& p, const Wheels& w, Vec3 size, Color rim, Vec3 exhaust) {
  VehicleModel m;
  m.body = qv::Mesh::model(std::move(name), p.take());
  m.wheel = wheelMesh(w.diameter, w.width, rim);
  addHubs(m.wheelHubs, w);
  m.size = size;
  m.exhaust = exhaust;
  return m;
}

VehicleModel hatchback(Color paint) {
  const float w = 4.0f, l = 7.4f, d = 1.6f;
  Parts p;
  passengerCar(p, {w, l, 0.45f, 1.45f, -0.47f, 0.2f, 1.3f, 0.12f, 0.04f}, paint);
  // A roof spoiler over the near-upright tailgate.
  p.box({0, 0.45f + 1.45f + 1.3f, -l * 0.45f}, {w * 0.8f, 0.12f, 0.6f}, shade(paint, 0.8f));
  return finish("hatchback", p, {d, 0.8f, w / 2 - 0.25f, l * 0.31f, -l * 0.31f}, {w, 3.2f, l}, kChrome,
                {w * 0.25f, 0.6f, -l / 2});
}

VehicleModel saloon(Color paint) {
  const float w = 4.2f, l = 8.6f, d = 1.6f;
  Parts p;
  passengerCar(p, {w, l, 0.45f, 1.4f, -0.3f, 0.2f, 1.25f, 0.13f, 0.1f}, paint);
  return finish("saloon", p, {d, 0.8f, w / 2 - 0.25f, l * 0.32f, -l * 0.32f}, {w, 3.1f, l}, kChrome,
                {w * 0.25f, 0.6f, -l / 2});
}

VehicleModel sportsCar(Color paint) {
  const float w = 4.3f, l = 8.8f, d = 1.7f;
  Parts p;
  passengerCar(p, {w, l, 0.35f, 1.15f, -0.35f, 0.1f, 0.95f, 0.16f, 0.2f}, paint);
  // Side intakes behind the doors and a low lip spoiler.
  p.box({0, 0.9f, -l * 0.15f}, {w * 1.01f, 0.4f, 1.2f}, kTrim);
  p.box({0, 1.55f, -l * 0.47f}, {w * 0.9f, 0.1f, 0.5f}, shade(paint, 0.7f));
  return finish("sportsCar", p, {d, 0.9f, w / 2 - 0.3f, l * 0.32f, -l * 0.31f}, {w, 2.5f, l}, {0.25f, 0.25f, 0.28f},
                {w * 0.2f, 0.55f, -l / 2});
}

VehicleModel racer(Color paint) {
  const float w = 4.4f, l = 9.0f, d = 1.8f;
  Parts p;
  passengerCar(p, {w, l, 0.3f, 1.0f, -0.3f, 0.05f, 0.85f, 0.18f, 0.22f}, paint);
  // Racing stripes over the bonnet, roof and boot, a splitter and a tall wing.
  p.box({0, 1.38f, 0}, {0.7f, 0.04f, l * 0.9f}, {0.95f, 0.95f, 0.95f});
  p.box({0, 2.22f, -l * 0.08f}, {0.7f, 0.04f, l * 0.2f}, {0.95f, 0.95f, 0.95f});
  p.box({0, 0.15f, l * 0.49f}, {w * 1.05f, 0.1f, 0.5f}, kTrim);
  p.box({w * 0.3f, 1.6f, -l * 0.45f}, {0.15f, 0.6f, 0.4f}, kTrim);
  p.box({-w * 0.3f, 1.6f, -l * 0.45f}, {0.15f, 0.6f, 0.4f}, kTrim);
  p.box({0, 1.95f, -l * 0.46f}, {w * 1.02f, 0.12f, 0.9f}, paint);
  return finish("racer", p, {d, 1.0f, w / 2 - 0.3f, l * 0.33f, -l * 0.32f}, {w, 2.3f, l}, {0.85f, 0.75f, 0.2f},
                {w * 0.2f, 0.5f, -l / 2});
}

VehicleModel openWheel(Color paint) {
  const float w = 2.6f, l = 9.6f, d = 1.9f, lift = 0.35f;
  Parts p;
  // A narrow tub with a long nose, side pods, a cockpit with the driver's
  // helmet, an air box behind it, and wings front and back.
  p.box({0, lift + 0.5f, -l * 0.05f}, {w, 1.0f, l * 0.55f}, paint);
  p.wedge({0, lift + 0.4f, l * 0.33f}, {w * 0.55f, 0.8f, l * 0.3f}, paint);
  p.box({w * 0.85f, lift + 0.4f, -l * 0.05f}, {w * 0.6f, 0.8f, l * 0.3f}, paint);
  p.box({-w * 0.85f, lift + 0.4f, -l * 0.05f}, {w * 0.6f, 0.8f, l * 0.3f}, paint);
  p.box({0, lift + 1.05f, l * 0.05f}, {w * 0.6f, 0.2f, l * 0.12f}, kTrim);
  p.sphere({0, lift + 1.35f, l * 0.02f}, 0.85f, {0.95f, 0.95f, 0.95f});
  p.box({0, lift + 1.4f, -l * 0.12f}, {0.9f, 0.8f, 1.4f}, paint);
  p.wedge({0, lift + 1.1f, -l * 0.26f}, {0.9f, 0.8f, 1.6f}, paint, true);
  p.box({0, lift + 0.1f, l * 0.47f}, {w * 2.2f, 0.15f, 0.9f}, kTrim);
  p.box({w * 1.1f, lift + 0.3f, l * 0.47f}, {0.1f, 0.5f, 0.9f}, paint);
  p.box({-w * 1.1f, lift + 0.3f, l * 0.47f}, {0.1f, 0.5f, 0.9f}, paint);
  p.box({0, lift + 2.0f, -l * 0.46f}, {w * 1.9f, 0.18f, 1.0f}, paint);
  p.box({w * 0.95f, lift + 1.4f, -l * 0.46f}, {0.12f, 1.4f, 1.1f}, kTrim);
  p.box({-w * 0.95f, lift + 1.4f, -l * 0.46f}, {0.12f, 1.4f, 1.1f}, kTrim);
  p.box({0, lift + 1.3f, -l * 0.46f}, {0.3f, 1.2f, 0.4f}, kTrim);
  p.box({0, lift + 0.5f, -l * 0.5f + 0.1f}, {0.5f, 0.3f, 0.12f}, kTailLamp);
  return finish("openWheel", p, {d, 1.4f, w / 2 + 0.75f, l * 0.33f, -l * 0.33f}, {w + 2.8f, 2.4f, l},
                {0.8f, 0.8f, 0.82f}, {0, lift + 0.6f, -l / 2});
}

VehicleModel pickupTruck(Color paint) {
  const float w = 5.0f, l = 11.0f, d = 2.4f, y0 = 1.0f, yb = 2.9f;
  Parts p;
  // A tall cab over a long bonnet, an open bed with its walls, big wheels and
  // a bull bar; lamps on the roof.
  p.box({0, (y0 + yb) / 2, l * 0.05f}, {w, yb - y0, l * 0.9f}, paint);
  p.wedge({0, yb - 0.15f, l * 0.46f}, {w * 0.98f, 0.3f, l * 0.05f}, paint);
  const float cabFrom = -l * 0.12f, cabTo = l * 0.12f, hc = 1.6f, yc = yb + hc / 2;
  p.box({0, yc, (cabFrom + cabTo) / 2 - 0.3f}, {w * 0.9f, hc, cabTo - cabFrom - 0.6f}, kGlass);
  p.wedge({0, yc, cabTo - 0.3f + 0.5f}, {w * 0.9f, hc, 1.0f}, kGlass);
  p.box({0, yb + hc + 0.08f, (cabFrom + cabTo) / 2}, {w * 0.9f, 0.16f, cabTo - cabFrom}, paint);
  p.box({0, yc, (cabFrom + cabTo) / 2}, {w * 0.92f, hc, 0.3f}, paint);
  p.box({0, yc, cabFrom + 0.2f}, {w * 0.92f, hc, 0.4f}, paint);
  p.box({0, yb + 0.3f, -l * 0.32f}, {w * 0.9f, 0.2f, l * 0.34f}, kTrim);  // bed floor
  p.box({w * 0.47f, yb + 0.45f, -l * 0.32f}, {0.25f, 0.9f, l * 0.34f}, paint);
  p.box({-w * 0.47f, yb + 0.45f, -l * 0.32f}, {0.25f, 0.9f, l * 0.34f}, paint);
  p.box({0, yb + 0.45f, -l * 0.49f}, {w, 0.9f, 0.25f}, paint);
  p.box({0, y0 + 0.4f, l * 0.5f}, {w * 1.05f, 0.7f, 0.35f}, kChrome);
  p.box({0, yb - 0.5f, l * 0.505f}, {w * 0.7f, 0.12f, 0.2f}, kChrome);
  p.box({0, y0 + 0.4f, -l * 0.5f}, {w * 1.02f, 0.6f, 0.3f}, kTrim);
  p.lamps(w * 0.36f, yb - 0.4f, l * 0.5f, {w * 0.18f, 0.4f, 0.12f}, kHeadLamp);
  p.lamps(w * 0.4f, yb - 0.3f, -l * 0.5f - 0.1f, {w * 0.14f, 0.5f, 0.12f}, kTailLamp);
  p.lamps(w * 0.25f, yb + hc + 0.3f, (cabFrom + cabTo) / 2 + 0.8f, {0.45f, 0.3f, 0.3f}, kIndicator);
  // Fender flares over the big wheels.
  p.box({0, y0 + 0.2f, l * 0.31f}, {w * 1.06f, 0.35f, d * 1.1f}, kTrim);
  p.box({0, y0 + 0.2f, -l * 0.3f}, {w * 1.06f, 0.35f, d * 1.1f}, kTrim);
  return finish("pickupTruck", p, {d, 1.2f, w / 2 - 0.1f, l * 0.31f, -l * 0.3f}, {w + 0.3f, yb + hc + 0.2f, l},
                {0.3f, 0.3f, 0.32f}, {w * 0.3f, 1.0f, -l / 2});
}

VehicleModel taxi(Color paint) {
  VehicleModel m = saloon(paint);
  // The roof sign.
  std::vector<MeshPart> parts = m.body.parts;
  parts.push_back({MeshShape::Box, {0, 3.35f, -0.3f}, {1.6f, 0.4f, 0.5f}, {1.5f, 1.45f, 1.2f}, {}});
  parts.push_back({MeshShape::Box, {0, 1.3f, 0}, {4.25f, 0.35f, 2.5f}, {0.1f, 0.1f, 0.1f}, {}});
  m.body = qv::Mesh::model("taxi", std::move(parts));
  return m;
}

VehicleModel van(Color paint) {
  const float w = 4.6f, l = 10.0f, d = 1.7f, y0 = 0.5f, top = 4.6f;
  Parts p;
  // One tall box with a short bonnet, a big windscreen and a band of windows.
  p.box({0, (y0 + top) / 2, -l * 0.08f}, {w, top - y0, l * 0.84f}, paint);
  p.box({0, y0 + 0.8f, l * 0.42f}, {w, 1.6f, l * 0.16f}, paint);
  p.wedge({0, y0 + 1.85f, l * 0.44f}, {w * 0.98f, 0.5f, l * 0.12f}, paint);
  p.wedge({0, top - 1.0f, l * 0.36f}, {w * 0.9f, 1.8f, 0.8f}, kGlass);
  p.box({0, top - 1.2f, l * 0.2f}, {w * 1.01f, 1.1f, l * 0.18f}, kGlass);
  p.box({0, top - 1.2f, -l * 0.15f}, {w * 1.01f, 1.0f, l * 0.4f}, kGlass);
  p.box({0, top - 1.2f, l * 0.08f}, {w * 1.02f, 1.2f, 0.3f}, paint);
  p.box({0, y0 + 0.3f, l * 0.5f}, {w * 1.02f, 0.5f, 0.3f}, kTrim);
  p.box({0, y0 + 0.3f, -l * 0.5f}, {w * 1.02f, 0.5f, 0.3f}, kTrim);
  p.box({0, (y0 + top) / 2, -l * 0.5f}, {0.08f, top - y0 - 0.4f, 0.08f}, kTrim);  // rear door seam
  p.lamps(w * 0.36f, y0 + 1.1f, l * 0.5f, {w * 0.2f, 0.35f, 0.12f}, kHeadLamp);
  p.lamps(w * 0.44f, y0 + 1.5f, -l * 0.5f, {0.35f, 1.0f, 0.12f}, kTailLamp);
  return finish("van", p, {d, 0.8f, w / 2 - 0.25f, l * 0.33f, -l * 0.3f}, {w, top, l}, kChrome,
                {w * 0.3f, 0.6f, -l / 2});
}

VehicleModel bus(Color paint) {
  const float w = 5.4f, l = 20.0f, d = 2.2f, y0 = 0.7f, top = 6.0f;
  Parts p;
  p.box({0, (y0 + top) / 2, 0}, {w, top - y0, l}, paint);
  // Window band along both sides, a big windscreen, a lit destination sign.
  p.box({0, top - 1.7f, -0.3f}, {w * 1.01f, 1.8f, l * 0.9f}, kGlass);
  for (int i = 0; i < 7; ++i)
    p.box({0, top - 1.7f, -l * 0.4f + static_cast<float>(i) * l * 0.13f}, {w * 1.02f, 1.8f, 0.3f}, paint);
  p.box({0, top - 2.0f, l * 0.5f}, {w * 0.92f, 2.6f, 0.1f}, kGlass);
  p.box({0, top - 0.4f, l * 0.5f}, {w * 0.7f, 0.45f, 0.12f}, {1.6f, 1.0f, 0.2f});
  p.box({0, y0 + 1.0f, 0}, {w * 1.01f, 0.35f, l * 0.98f}, {0.95f, 0.95f, 0.95f});  // livery stripe
  p.box({0, top + 0.25f, -l * 0.2f}, {w * 0.6f, 0.5f, l * 0.25f}, shade(paint, 0.8f));
  p.box({0, y0 + 0.3f, l * 0.5f}, {w * 1.02f, 0.6f, 0.3f}, kTrim);
  p.box({0, y0 + 0.3f, -l * 0.5f}, {w * 1.02f, 0.6f, 0.3f}, kTrim);
  p.lamps(w * 0.38f, y0 + 0.9f, l * 0.5f + 0.05f, {0.7f, 0.4f, 0.12f}, kHeadLamp);
  p.lamps(w * 0.42f, y0 + 1.4f, -l * 0.5f - 0.05f, {0.4f, 1.2f, 0.12f}, kTailLamp);
  return finish("bus", p, {d, 1.0f, w / 2 - 0.35f, l * 0.32f, -l * 0.28f}, {w, top, l}, kChrome,
                {w * 0.3f, 0.8f, -l / 2});
}

VehicleModel lorry(Color paint) {
  const float w = 5.4f, l = 18.0f, d = 2.2f, y0 = 1.2f;
  Parts p;
  // A cab with a sleeper roof in front of a tall box trailer on a chassis.
  const float cabZ = l * 0.4f, cabL = l * 0.2f, cabTop = 5.0f;
  p.box({0, (y0 + cabTop) / 2, cabZ}, {w, cabTop - y0, cabL}, paint);
  p.box({0, cabTop - 1.2f, cabZ + cabL / 2}, {w * 0.88f, 1.5f, 0.1f}, kGlass);
  p.box({0, cabTop - 1.3f, cabZ + 0.4f}, {w * 1.01f, 1.3f, cabL * 0.45f}, kGlass);
  p.wedge({0, cabTop + 0.5f, cabZ - 0.2f}, {w * 0.9f, 1.0f, cabL * 0.8f}, shade(paint, 0.85f));
  p.box({0, y0 + 0.5f, cabZ + cabL / 2 + 0.1f}, {w * 0.7f, 1.0f, 0.12f}, kChrome);  // grille
  p.box({0, y0 - 0.1f, cabZ + cabL / 2 + 0.15f}, {w * 1.02f, 0.5f, 0.3f}, kTrim);
  p.lamps(w * 0.38f, y0 + 0.2f, cabZ + cabL / 2 + 0.2f, {0.8f, 0.4f, 0.12f}, kHeadLamp);
  const float trailerL = l * 0.76f, trailerZ = -l * 0.5f + trailerL / 2, trailerTop = 6.6f;
  p.box({0, (y0 + 0.6f + trailerTop) / 2, trailerZ}, {w, trailerTop - y0 - 0.6f, trailerL}, {0.82f, 0.82f, 0.84f});
  p.box({0, y0 + 1.6f, trailerZ}, {w * 1.01f, 0.5f, trailerL * 0.96f}, paint);
  p.box({0, y0, 0}, {w * 0.7f, 0.6f, l * 0.98f}, kTrim);  // chassis
  p.box({0, y0 + 0.2f, -l * 0.5f}, {w * 1.0f, 0.4f, 0.3f}, kTrim);
  p.lamps(w * 0.42f, y0 + 0.25f, -l * 0.5f - 0.1f, {0.5f, 0.3f, 0.12f}, kTailLamp);
  return finish("lorry", p, {d, 1.1f, w / 2 - 0.35f, l * 0.36f, -l * 0.38f, 3}, {w, trailerTop, l},
                {0.6f, 0.6f, 0.62f}, {w * 0.35f, 1.0f, -l / 2});
}

}  // namespace

VehicleModel vehicleModel(VehicleStyle style, Color paint) {
  switch (style) {
    case VehicleStyle::Hatchback:
      return hatchback(paint);
    case VehicleStyle::Saloon:
      return saloon(paint);
    case VehicleStyle::SportsCar:
      return sportsCar(paint);
    case VehicleStyle::Racer:
      return racer(paint);
    case VehicleStyle::OpenWheel:
      return openWheel(paint);
    case VehicleStyle::PickupTruck:
      return pickupTruck(paint);
    case VehicleStyle::Taxi:
      return taxi(paint);
    case VehicleStyle::Van:
      return van(paint);
    case VehicleStyle::Bus:
      return bus(paint);
    case VehicleStyle::Lorry:
      return lorry(paint);
  }
  return saloon(paint);
}

VehicleModel playerVehicleModel(int index) {
  static const struct {
    VehicleStyle style;
    Color paint;
  } kPlayer[kPlayerVehicles] = {
      {VehicleStyle::Hatchback, {0.85f, 0.1f, 0.1f}},  {VehicleStyle::Saloon, {0.95f, 0.8f, 0.15f}},
      {VehicleStyle::SportsCar, {0.1f, 0.35f, 0.9f}},  {VehicleStyle::Racer, {0.12f, 0.12f, 0.14f}},
      {VehicleStyle::OpenWheel, {0.95f, 0.42f, 0.05f}}, {VehicleStyle::PickupTruck, {0.22f, 0.55f, 0.3f}},
  };
  const auto& p = kPlayer[std::clamp(index, 0, kPlayerVehicles - 1)];
  VehicleModel m = vehicleModel(p.style, p.paint);
  m.body.name += std::to_string(index);
  return m;
}

qv::Mesh wholeVehicleMesh(const VehicleModel& m) {
  std::vector<MeshPart> parts = m.body.parts;
  for (const Vec3& hub : m.wheelHubs)
    for (MeshPart w : m.wheel.parts) {
      w.offset = w.offset + hub;
      parts.push_back(w);
    }
  return qv::Mesh::model(m.body.name, std::move(parts));
}

MeshPart groundShadowPart(const VehicleModel& m) {
  // A quad faces -z; pitched 90 degrees it lies on the ground facing up.
  return {MeshShape::Quad, {0, 0.06f, 0}, {m.size.x * 1.3f, m.size.z * 1.12f, 1}, Color{0, 0, 0, 0.6f},
          qv::Quat::euler(90, 0, 0)};
}

}  // namespace content
