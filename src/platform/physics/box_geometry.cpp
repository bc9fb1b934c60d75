// Separating-axis overlap and slab ray tests for oriented boxes.
#include "platform/physics/box_geometry.h"

#include <limits>

namespace qv {

OrientedBox OrientedBox::fromPose(Vec3 position, Quat rotation, Vec3 scale, Vec3 localCenter, Vec3 localSize) {
  OrientedBox b;
  const Quat q = rotation.normalized();
  // Rotation matrix columns straight from the quaternion (cheaper than three rotations).
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  b.axis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
  b.axis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
  b.axis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
  b.center = b.centreAt(position, scale, localCenter);
  const Vec3 s = scaleEach(localSize, scale) * 0.5f;
  b.halfExtents = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  return b;
}

Vec3 OrientedBox::centreAt(Vec3 position, Vec3 scale, Vec3 localCenter) const {
  const Vec3 c = scaleEach(localCenter, scale);
  return position + axis[0] * c.x + axis[1] * c.y + axis[2] * c.z;
}

Bounds OrientedBox::bounds() const {
  const Vec3& e = halfExtents;
  Vec3 ext{std::fabs(axis[0].x) * e.x + std::fabs(axis[1].x) * e.y + std::fabs(axis[2].x) * e.z,
           std::fabs(axis[0].y) * e.x + std::fabs(axis[1].y) * e.y + std::fabs(axis[2].y) * e.z,
           std::fabs(axis[0].z) * e.x + std::fabs(axis[1].z) * e.y + std::fabs(axis[2].z) * e.z};
  return Bounds(center, ext * 2.0f);
}

namespace {
inline float comp(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

bool boxesOverlap(const OrientedBox& a, const OrientedBox& b, float epsilon) {
  // Rotation of b in a's frame, and the centre offset in a's frame. A tiny
  // constant on the absolute values keeps near-parallel edge pairs (whose
  // cross product is almost zero) from reporting a false separation.
  constexpr float kParallel = 1e-6f;
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = dot(a.axis[i], b.axis[j]);
      ar[i][j] = std::fabs(r[i][j]) + kParallel;
    }
  const Vec3 d = b.center - a.center;
  const float t[3] = {dot(d, a.axis[0]), dot(d, a.axis[1]), dot(d, a.axis[2])};
  const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  // Separated when the gap along an axis exceeds the tolerance; the tolerance
  // grows a little with the size of the projections (float rounding of big boxes).
  auto separated = [epsilon](float dist, float radii, float axisLength) {
    return dist - radii > (epsilon + 1e-6f * radii) * axisLength;
  };

  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
    if (separated(std::fabs(t[i]), ea[i] + rb, 1.0f)) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (separated(std::fabs(tj), ra + eb[j], 1.0f)) return false;
  }
  // Edge pairs: axis a_i x b_j, unnormalised; its length is sqrt(1 - r_ij^2).
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
      float rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
      float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      float len2 = 1.0f - r[i][j] * r[i][j];
      float len = len2 > 0 ? std::sqrt(len2) : 0.0f;
      if (separated(dist, ra + rb, len)) return false;
    }
  }
  return true;
}

bool rayEntersBox(const OrientedBox& box, Vec3 origin, Vec3 unitDir, float maxDistance, float& distance,
                  Vec3& normal) {
  const Vec3 d = origin - box.center;
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int face = -1;
  float faceSign = 0;
  for (int i = 0; i < 3; ++i) {
    const float o = dot(d, box.axis[i]);
    const float v = dot(unitDir, box.axis[i]);
    const float e = comp(box.halfExtents, i);
    if (std::fabs(v) < 1e-12f) {
      if (o < -e || o > e) return false;  // parallel to this slab and outside it
      continue;
    }
    float t1 = (-e - o) / v, t2 = (e - o) / v;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      face = i;
      faceSign = v > 0 ? -1.0f : 1.0f;
    }
    if (t2 < tExit) tExit = t2;
    if (tEnter > tExit) return false;
  }
  // Starting inside (entry behind the origin) is not a hit, nor is an entry past the range.
  if (face < 0 || tEnter < 0 || tEnter > maxDistance) return false;
  distance = tEnter;
  normal = box.axis[face] * faceSign;
  return true;
}

}  // namespace qv
