// Small vector, quaternion and colour types shared by the engine and the game.
#pragma once

#include <cmath>

namespace qv {

// Supplies the value types that positions, rotations, colours and screen areas are computed with.
// They are plain floats passed by value, and the operators return new values except for the
// compound assignments on Vec3. Angles enter and leave in degrees and are turned into radians only
// for the trigonometric calls. Quat relies on unit length: inverse and rotate do not normalise
// first.
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison of the floats, with no tolerance, as in the other types here.
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  [[nodiscard]] float length() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root when lengths are only compared; the limit must then be squared too, so 5
  // is tested as 25.
  [[nodiscard]] constexpr float lengthSquared() const { return x * x + y * y + z * z; }
  [[nodiscard]] Vec3 normalized() const {
    float l = length();
    // A vector too short to have a direction gives zero, so the result has length 1 or 0 and
    // callers need not guard the division.
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: cross(right(), up()) is forward(), and swapping them
// gives -forward().
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scaleEach(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// t is not clamped: 0 gives a, 1 gives b up to rounding, and 1.5 goes half the distance past b.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

// Unit quaternion. Euler angles are degrees and apply roll (z), then pitch (x),
// then yaw (y): q = yaw * pitch * roll. Positive yaw turns +z towards +x,
// positive roll turns +x towards +y, positive pitch turns +z towards -y.
struct Quat {
  // The default is the identity rotation, not four zeros.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  static Quat axisAngle(Vec3 axis, float degrees);
  static Quat euler(float pitchX, float yawY, float rollZ);
  static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
  [[nodiscard]] Vec3 eulerAngles() const;  // each in [0, 360)
  // The conjugate, which equals the inverse only at unit length.
  [[nodiscard]] Quat inverse() const { return {-x, -y, -z, w}; }
  [[nodiscard]] Quat normalized() const;
  // The right factor acts first: (a * b).rotate(v) is a.rotate(b.rotate(v)), so swapping the
  // factors generally changes the rotation.
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  [[nodiscard]] Vec3 rotate(Vec3 v) const;
  // Compares components, so q and -q are unequal although they rotate alike.
  constexpr bool operator==(const Quat&) const = default;
};

// In the header, so that a move or a bounds test can keep it in registers.
inline Vec3 Quat::rotate(Vec3 v) const {
  const Vec3 u{x, y, z};
  // Two cross products replace the full product q * v * inverse. For 90 degrees about y, y and w
  // are about 0.707; with v = (0, 0, 1), t is (1.414, 0, 0), t * w is (1, 0, 0) and cross(u, t) is
  // (0, 0, -1), which sum to (1, 0, 0).
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}
inline Vec3 operator*(Quat q, Vec3 v) { return q.rotate(v); }
Quat slerp(Quat a, Quat b, float t);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  // Red is in the highest of the three bytes: 0xFF8000 gives r = 1, g = 128 / 255 (about 0.502)
  // and b = 0. Bits above the lowest 24 are ignored; alpha comes from the second argument.
  static Color rgb8(unsigned hex, float a = 1) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
  }
};

// Rectangle in pixels; the origin is whatever the user says (GUI: top left).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool contains(Vec2 p) const {
    // All four edges count as inside, so a point on the border shared by two adjoining rectangles
    // is in both.
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace qv
