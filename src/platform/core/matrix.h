// 4x4 matrices for cameras and renderers: column-major, column vectors, so the
// desktop renderer can hand them to OpenGL unchanged.
#pragma once

#include "platform/core/math.h"

namespace qv {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vec4&) const = default;
};

// Element (row r, column c) is m[c * 4 + r]. View space looks along +z (the
// world is left-handed: x right, y up, z forward); clip space keeps z in [-w, w].
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 scale(Vec3 s);
  static Mat4 rotation(Quat q);
  // translation * rotation * scale
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // Vertical field of view in degrees; near/far are positive distances along +z.
  static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  // size is half the view's height in world units (the orthographic camera's size).
  static Mat4 orthographic(float size, float aspect, float nearZ, float farZ);

  [[nodiscard]] float at(int row, int col) const { return m[col * 4 + row]; }
  float& at(int row, int col) { return m[col * 4 + row]; }
  [[nodiscard]] Mat4 operator*(const Mat4& o) const;
  [[nodiscard]] Vec4 operator*(Vec4 v) const;
  // A point (w = 1) with the perspective divide; a direction (w = 0) without.
  [[nodiscard]] Vec3 transformPoint(Vec3 p) const;
  [[nodiscard]] Vec3 transformVector(Vec3 v) const;
  [[nodiscard]] Mat4 transposed() const;
  // The general inverse; a singular matrix gives the identity.
  [[nodiscard]] Mat4 inverse() const;
  [[nodiscard]] bool operator==(const Mat4&) const = default;
};

}  // namespace qv
