// Camera projections and the conversions between screen, viewport and world.
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_world.h"
#include "platform/render/screen.h"

namespace qv {

namespace {
// Keeps the projection finite when a point sits in the camera's own plane.
constexpr float kMinDepth = 1e-6f;
}  // namespace

// Null when no engine exists, so callers must check before use.
Camera* Camera::main() {
  if (!Engine::exists()) return nullptr;
  return Engine::current().get<RenderWorld>().mainCamera();
}

std::vector<Camera*> Camera::allCameras() {
  if (!Engine::exists()) return {};
  return Engine::current().get<RenderWorld>().cameras();
}

// The claim guards the add, which is skipped when claim() returns false.
void Camera::onEnable() {
  if (registered_.claim()) gameObject().engine().get<RenderWorld>().add(*this);
}

Rect Camera::pixelRect() const {
  // find, not get: this runs inside system hooks, where installing one is unsafe.
  const Screen* s = gameObject().engine().find<Screen>();
  // Without a Screen the default size stands in, so aspect() and the pixel conversions still have
  // a size to divide by.
  return s ? Rect{0, 0, static_cast<float>(s->width()), static_cast<float>(s->height())}
           : Rect{0, 0, static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.width / r.height;
}

// Maps viewport 0..1 to -1..1, then scales by the half height of the view, which grows with z only
// in perspective. With a 90 degree field of view and aspect 2, viewport (1, 0.5) at z 3 gives (6,
// 0, 3) in camera space.
Vec3 Camera::viewPoint(Vec2 viewport, float z) const {
  const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
  if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, z};
  const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  return {nx * t * aspect() * z, ny * t * z, z};
}

// The ray starts on the near plane, not at the camera. In perspective the eye is the camera-space
// origin, so the near point doubles as the direction; it is not unit length, and nearClipPlane
// must not be 0 or the direction vanishes.
Ray Camera::viewportPointToRay(Vec2 viewport) const {
  const Transform& tf = transform();
  const Quat rot = tf.rotation();
  const Vec3 nearPoint = viewPoint(viewport, nearClipPlane);
  const Vec3 dir = orthographic ? Vec3{0, 0, 1} : nearPoint;
  return Ray(tf.position() + rot * nearPoint, rot * dir);
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
  Rect r = pixelRect();
  return viewportPointToRay({(pixel.x - r.x) / r.width, (pixel.y - r.y) / r.height});
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const Transform& tf = transform();
  const Vec3 v = tf.rotation().inverse() * (world - tf.position());
  float nx, ny;
  if (orthographic) {
    nx = v.x / (orthographicSize * aspect());
    ny = v.y / orthographicSize;
  } else {
    const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // The sign is kept, so a depth of -1e-7 becomes -1e-6 and the point stays on its own side.
    const float z = std::abs(v.z) < kMinDepth ? (v.z < 0 ? -kMinDepth : kMinDepth) : v.z;
    nx = v.x / (z * t * aspect());
    ny = v.y / (z * t);
  }
  // z is the true depth, not the clamped one; it is negative behind the camera, where perspective
  // x and y come out mirrored.
  return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, v.z};
}

// viewport.z is depth along the camera's forward axis, not distance from the camera, matching the
// z that worldToViewportPoint returns.
Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
  const Transform& tf = transform();
  return tf.position() + tf.rotation() * viewPoint({viewport.x, viewport.y}, viewport.z);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 v = worldToViewportPoint(world);
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  Rect r = pixelRect();
  return viewportToWorldPoint({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z});
}

// The translation applies first, then the inverse rotation, the same order as in
// worldToViewportPoint.
Mat4 Camera::viewMatrix() const {
  const Transform& tf = transform();
  const Quat inv = tf.rotation().inverse();
  return Mat4::rotation(inv) * Mat4::translation(-tf.position());
}

Mat4 Camera::projectionMatrix() const {
  return orthographic ? Mat4::orthographic(orthographicSize, aspect(), nearClipPlane, farClipPlane)
                      : Mat4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

}  // namespace qv
