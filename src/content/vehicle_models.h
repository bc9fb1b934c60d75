// Low-poly vehicle models built from boxes, wedges and cylinders: the six
// player vehicles (one model each, used by both the shop and the run) and the
// traffic's cars, vans, bus and lorry.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace content {

enum class VehicleStyle {
  Hatchback,
  Saloon,
  SportsCar,
  Racer,
  OpenWheel,
  PickupTruck,
  // Traffic only.
  Taxi,
  Van,
  Bus,
  Lorry,
};

// A model stands on y = 0 with its nose towards +z. The wheels are separate
// so that they can spin about their own x axis.
struct VehicleModel {
  qv::Mesh body;
  qv::Mesh wheel;                    // centred on its hub, axle along x
  std::vector<qv::Vec3> wheelHubs;  // in the body's space
  qv::Vec3 size;                     // width, height, length of the whole vehicle
  qv::Vec3 exhaust;                  // where the nitrous flame leaves the tail
};

VehicleModel vehicleModel(VehicleStyle style, qv::Color paint);

// The player vehicles in the order of the vehicle-selection screen.
inline constexpr int kPlayerVehicles = 6;
VehicleModel playerVehicleModel(int index);

// The body and its wheels as one mesh, for a showroom where nothing spins.
qv::Mesh wholeVehicleMesh(const VehicleModel& m);

// A soft dark patch on the ground under a vehicle, drawn blended.
qv::MeshPart groundShadowPart(const VehicleModel& m);

}  // namespace content
