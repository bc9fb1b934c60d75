// Quaternion maths for the transform conventions of the engine.
#include "platform/core/math.h"

namespace qv {

// Builds, reads back and blends rotations held as quaternions. axisAngle makes one from the sine
// and cosine of half the angle, euler multiplies three of those, and eulerAngles undoes that
// product after normalising its input. slerp expects unit quaternions, since it reads the cosine
// of their angle straight from the dot product.
Quat Quat::axisAngle(Vec3 axis, float degrees) {
  Vec3 a = axis.normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::euler(float pitchX, float yawY, float rollZ) {
  // Roll about z, then pitch about x, then yaw about y (all in the parent frame).
  return axisAngle({0, 1, 0}, yawY) * axisAngle({1, 0, 0}, pitchX) * axisAngle({0, 0, 1}, rollZ);
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  // Too short to hold a direction: the result is the identity, not a division by almost zero.
  if (l < 1e-12f) return {};
  return {x / l, y / l, z / l, w / l};
}

static float wrap360(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360, which has to become 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): R = Ry * Rx * Rz.
  Quat q = normalized();
  float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can carry the value just past 1, where asin would give NaN.
  sinPitch = clampf(sinPitch, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  if (std::fabs(sinPitch) < 0.9999f) {
    yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // Within about a degree of straight up or down, yaw and roll turn about nearly the same axis,
    // so yaw takes the whole turn and roll is set to 0.
    yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    roll = 0;
  }
  return {wrap360(pitch * kRad2Deg), wrap360(yaw * kRad2Deg), wrap360(roll * kRad2Deg)};
}

Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; negating one end makes the blend take the shorter way.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close to 1 the sine below nears zero, so a straight blend, renormalised, replaces the division
  // by it.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace qv
