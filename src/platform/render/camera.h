// Camera: a view into the scene (perspective or orthographic) that draws the
// layers in its culling mask and turns screen points into rays.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/matrix.h"
#include "platform/core/ray.h"
#include "platform/render/render_world.h"

namespace qv {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

// How a perspective view is lit and what lies behind it. The horizon is the
// camera's background colour and the fog fades to it, so the far road melts
// into the sky instead of ending; the sky deepens to `zenith` above it.
struct SkyLight {
  Color zenith{0.22f, 0.45f, 0.88f, 1};
  Vec3 sunDirection{0.35f, 1.0f, -0.45f};  // towards the sun
  Color sun{0.5f, 0.47f, 0.4f, 1};         // added on faces turned to the sun
  Color skyAmbient{0.62f, 0.66f, 0.74f, 1};
  Color groundAmbient{0.42f, 0.4f, 0.36f, 1};
  float fogStart = 0.35f;  // share of the far plane that stays clear
  float glow = 0.35f;      // strength of the halo around each light
};

// The camera looks along its object's +z, with +y up. Screen points are pixels
// with the origin at the bottom left; the pixel rect is the whole screen.
class Camera final : public Behaviour<Camera> {
 public:
  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;

  // Public settings (the game changes fieldOfView every physics step).
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;                       // drawing order: lower draws first
  std::uint32_t cullingMask = kEverything;  // bit n set: draws layer n
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  SkyLight sky;

  Camera() = default;

  // The first active, enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // Every active, enabled camera, ordered by depth (ties in order of enabling).
  static std::vector<Camera*> allCameras();

  [[nodiscard]] bool seesLayer(int layer) const {
    return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
  }
  // Screen size in pixels (the Screen service) and its aspect.
  [[nodiscard]] Rect pixelRect() const;
  [[nodiscard]] float aspect() const;

  // A ray from the near plane through the pixel (origin bottom left).
  [[nodiscard]] Ray screenPointToRay(Vec2 pixel) const;
  [[nodiscard]] Ray screenPointToRay(Vec3 pixel) const { return screenPointToRay(Vec2{pixel.x, pixel.y}); }
  // Viewport: (0,0) bottom left to (1,1) top right.
  [[nodiscard]] Ray viewportPointToRay(Vec2 viewport) const;
  // x, y in pixels; z = distance in front of the camera along its forward axis.
  [[nodiscard]] Vec3 worldToScreenPoint(Vec3 world) const;
  [[nodiscard]] Vec3 screenToWorldPoint(Vec3 screen) const;
  [[nodiscard]] Vec3 worldToViewportPoint(Vec3 world) const;
  [[nodiscard]] Vec3 viewportToWorldPoint(Vec3 viewport) const;

  // World to view (rigid; the object's scale is ignored), view to clip.
  [[nodiscard]] Mat4 viewMatrix() const;
  [[nodiscard]] Mat4 projectionMatrix() const;
  [[nodiscard]] Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

  void onEnable() override;
  [[nodiscard]] std::string_view typeName() const override { return "Camera"; }

 private:
  friend class RenderWorld;
  // View-space point of a viewport position at view depth z.
  [[nodiscard]] Vec3 viewPoint(Vec2 viewport, float z) const;
  RegisteredFlag registered_;
};

}  // namespace qv
