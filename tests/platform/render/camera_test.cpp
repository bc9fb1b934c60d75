// Cameras: screen, viewport and world conversions agree with each other and
// with the projection matrix the renderer draws with.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/matrix.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "support/harness.h"

namespace {

// The tolerance holds for each component separately, not for the distance between the points.
void expectNear(qv::Vec3 a, qv::Vec3 b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct Pose {
  const char* name;
  bool ortho;
  qv::Vec3 position;
  qv::Vec3 euler;
  // Vertical field of view in degrees for a perspective pose, half the visible height in world
  // units for an orthographic one.
  float fovOrSize;
};

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    h.engine().get<qv::Screen>();
    cam = &h.engine().createObject("cam").addComponent<qv::Camera>();
  }
  // Sets only the lens value of the chosen projection; the other keeps whatever an earlier pose
  // left in it, which has no bearing while that projection is off.
  void pose(const Pose& p) {
    cam->orthographic = p.ortho;
    if (p.ortho)
      cam->orthographicSize = p.fovOrSize;
    else
      cam->fieldOfView = p.fovOrSize;
    cam->transform().setPosition(p.position);
    cam->transform().setEulerAngles(p.euler);
  }
  qvtest::Harness h;
  qv::Camera* cam = nullptr;
};

const Pose kPoses[] = {
    {"perspective at origin", false, {0, 0, 0}, {0, 0, 0}, 60},
    {"perspective turned", false, {3, 4, -10}, {10, 20, 5}, 45},
    {"wide perspective looking back", false, {-2, 1, 50}, {0, 180, 0}, 90},
    {"orthographic", true, {0, 0, -5}, {0, 0, 0}, 5},
    {"orthographic turned", true, {7, -1, 2}, {30, -40, 10}, 12},
};

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
  // x and y are pixels, and z is the depth in front of the camera in world units, not a 0 to 1
  // value.
  const qv::Vec3 screens[] = {{400, 240, 10}, {0, 0, 1}, {800, 480, 50}, {123, 456, 3.5f}, {700, 20, 200}};
  for (const Pose& p : kPoses) {
    pose(p);
    for (qv::Vec3 s : screens) {
      qv::Vec3 w = cam->screenToWorldPoint(s);
      // The allowance grows with depth, as float error does: 0.002 up to depth 1, and 0.4 at depth
      // 200.
      expectNear(cam->worldToScreenPoint(w), s, 2e-3f * std::max(1.0f, s.z), p.name);
      // The ray through the pixel passes through that world point.
      qv::Ray ray = cam->screenPointToRay(qv::Vec2{s.x, s.y});
      // Projects the point onto the ray. Going that far along it gives the same point back only if
      // the ray really passes through it, and this needs a direction of unit length.
      float along = qv::dot(w - ray.origin, ray.direction);
      expectNear(ray.getPoint(along), w, 2e-3f * std::max(1.0f, s.z), p.name);
      // Another point of the same ray must fall on the same pixel. Its depth differs, so only x
      // and y are compared.
      qv::Vec3 back = cam->worldToScreenPoint(ray.getPoint(along * 0.5f + 1));
      EXPECT_NEAR(back.x, s.x, 0.05f) << p.name;
      EXPECT_NEAR(back.y, s.y, 0.05f) << p.name;
    }
  }
}

TEST_F(CameraTest, KnownProjections) {
  // 800 x 480: a 90 degree perspective sees y = +-z and x = +-z * 5/3.
  pose({"", false, {0, 0, 0}, {0, 0, 0}, 90});
  expectNear(cam->worldToScreenPoint({0, 0, 10}), {400, 240, 10}, 1e-3f, "centre");
  expectNear(cam->worldToScreenPoint({0, 10, 10}), {400, 480, 10}, 1e-2f, "top edge");
  expectNear(cam->worldToScreenPoint({-10 * 5.0f / 3.0f, -10, 10}), {0, 0, 10}, 1e-2f, "bottom left");
  // Positive yaw looks towards +x; positive pitch looks down.
  pose({"", false, {0, 0, 0}, {0, 90, 0}, 90});
  expectNear(cam->worldToScreenPoint({10, 0, 0}), {400, 240, 10}, 1e-3f, "yawed");
  pose({"", false, {0, 0, 0}, {45, 0, 0}, 90});
  // At 45 degrees down the point lies on the view axis, so it lands in the screen centre at depth
  // sqrt(10² + 10²), about 14.14.
  expectNear(cam->worldToScreenPoint({0, -10, 10}), {400, 240, std::sqrt(200.0f)}, 1e-3f, "pitched");
  pose({"", true, {0, 0, 0}, {0, 0, 0}, 5});
  // Size 5 is half the height, and the aspect 800 / 480 makes half the width 8.33, so this point
  // is the top right corner. Depth passes through unscaled.
  expectNear(cam->worldToScreenPoint({5 * 5.0f / 3.0f, 5, 7}), {800, 480, 7}, 1e-2f, "ortho corner");
  qv::Ray r = cam->screenPointToRay(qv::Vec2{0, 0});
  expectNear(r.direction, {0, 0, 1}, 1e-6f, "ortho rays are parallel");
  // Rays start on the near plane, not at the camera; pixel (0, 0) is the bottom left corner.
  expectNear(r.origin, {-5 * 5.0f / 3.0f, -5, cam->nearClipPlane}, 1e-4f, "ortho ray origin");
  // A resized screen changes the aspect.
  h.engine().get<qv::Screen>().setSize(480, 480);
  // The camera is still the orthographic one of size 5. With aspect 1, x = 5 now reaches the right
  // edge, so the conversion has to use the current screen size.
  expectNear(cam->worldToScreenPoint({5, 5, 7}), {480, 480, 7}, 1e-2f, "square screen");
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithConversions) {
  for (const Pose& p : kPoses) {
    pose(p);
    const qv::Mat4 vp = cam->viewProjectionMatrix();
    const qv::Vec3 world = cam->screenToWorldPoint({250, 100, 20});
    qv::Vec3 ndc = vp.transformPoint(world);
    qv::Vec3 vpt = cam->worldToViewportPoint(world);
    // Viewport 0 to 1 maps to -1 to +1. Pixel x 250 of 800 is 0.3125 in the viewport and -0.375
    // here.
    EXPECT_NEAR(ndc.x, vpt.x * 2 - 1, 1e-4f) << p.name;
    EXPECT_NEAR(ndc.y, vpt.y * 2 - 1, 1e-4f) << p.name;
    EXPECT_GT(ndc.z, -1) << p.name;
    EXPECT_LT(ndc.z, 1) << p.name;
    // Near and far planes land on -1 and +1.
    EXPECT_NEAR(vp.transformPoint(cam->viewportToWorldPoint({0.5f, 0.5f, cam->nearClipPlane})).z, -1, 1e-3f) << p.name;
    EXPECT_NEAR(vp.transformPoint(cam->viewportToWorldPoint({0.5f, 0.5f, cam->farClipPlane})).z, 1, 1e-3f) << p.name;
    // A matrix times its inverse must give the identity, which is what a default Mat4 holds.
    const qv::Mat4 id = vp * vp.inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], qv::Mat4{}.m[i], 1e-3f) << p.name;
  }
}

TEST_F(CameraTest, RayThroughCentreHitsTheBoxInFront) {
  pose({"", false, {0, 1, -10}, {0, 0, 0}, 60});
  auto& box = h.engine().createObject("box");
  box.transform().setPosition({0, 1, 5});
  box.transform().setLocalScale({2, 2, 2});
  auto& r = box.addComponent<qv::Renderer>(qv::Mesh::box());
  qv::Ray centre = cam->screenPointToRay(qv::Vec2{400, 240});
  // The unit mesh scaled by 2 has its front face at z 5 - 1 = 4, which is 14 from the camera. The
  // ray starts on the near plane, so that much is taken off.
  EXPECT_NEAR(r.bounds().intersectRay(centre), 14 - cam->nearClipPlane, 1e-3f);
  // A negative result means a miss; this pixel is near the bottom left corner, far to the side of
  // the box.
  EXPECT_LT(r.bounds().intersectRay(cam->screenPointToRay(qv::Vec2{5, 5})), 0);
  // Looking away, the same pixel misses.
  cam->transform().setEulerAngles({0, 180, 0});
  EXPECT_LT(r.bounds().intersectRay(cam->screenPointToRay(qv::Vec2{400, 240})), 0);
}

TEST_F(CameraTest, MainCameraAndDepthOrder) {
  auto& a = h.engine().createObject("a").addComponent<qv::Camera>();
  auto& mainObj = h.engine().createObject("main");
  mainObj.setTag("MainCamera");
  auto& m = mainObj.addComponent<qv::Camera>();
  a.depth = 5;
  m.depth = -1;
  // The tag decides, not the depth: `m` is the main camera although it has the lowest depth of the
  // three.
  EXPECT_EQ(qv::Camera::main(), &m);
  auto all = qv::Camera::allCameras();
  // The third camera is the fixture's own `cam`. The list runs from low to high depth, and `cam`
  // with its untouched depth falls between -1 and 5.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &m);
  EXPECT_EQ(all[1], cam);
  EXPECT_EQ(all[2], &a);
  // An inactive object's camera drops out of both lookups, and no other camera takes its place as
  // main.
  mainObj.setActive(false);
  EXPECT_EQ(qv::Camera::main(), nullptr);
  EXPECT_EQ(qv::Camera::allCameras().size(), 2u);
  mainObj.setActive(true);
  h.engine().destroy(mainObj);
  // The step lets the destruction take effect. Two cameras remain, but neither has the tag, so
  // there is still no main camera.
  h.step();
  EXPECT_EQ(qv::Camera::main(), nullptr);
}

}  // namespace

// Menu panels cast from their UI camera through the pointer, at most 500 units
// far, against every collider; the nearest button within reach answers.
TEST_F(CameraTest, UiCameraRayReachesButtonsWithinItsLength) {
  auto& physics = h.engine().get<qv::PhysicsWorld>();
  auto button = [&](const char* name, qv::Vec3 at, bool trigger) -> qv::GameObject& {
    auto& o = h.engine().createObject(name);
    o.transform().setPosition(at);
    auto& c = o.addComponent<qv::BoxCollider>();
    c.setSize({40, 20, 1});
    c.setIsTrigger(trigger);
    return o;
  };
  struct Case {
    const char* name;
    bool ortho;
    float buttonZ;  // the button's face sits half a unit nearer
    const char* hit;
  };
  // The 500 units count from the near plane, where the ray starts. The faces are at 499.3 and
  // 500.8, so with the near distance taken off, the first must fall within reach and the second
  // outside it.
  const Case cases[] = {
      {"orthographic, in reach", true, 499.5f + 0.3f, "b"},
      {"orthographic, just beyond", true, 501 + 0.3f, nullptr},
      {"perspective, in reach", false, 499.5f + 0.3f, "b"},
      {"perspective, just beyond", false, 501 + 0.3f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Half a height of 240 on a 480-pixel screen makes one world unit one pixel in the
    // orthographic cases.
    pose({"ui", c.ortho, {0, 0, 0}, {0, 0, 0}, c.ortho ? 240.0f : 60.0f});
    auto& b = button("b", {0, 0, c.buttonZ}, false);
    // The pixel above the button's centre: the screen centre for both projections.
    const qv::Ray ray = cam->screenPointToRay(qv::Vec2{400, 240});
    qv::RaycastHit hit;
    const bool found = physics.raycast(ray, 500, hit);
    if (c.hit) {
      ASSERT_TRUE(found);
      EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
      EXPECT_NEAR(hit.distance, c.buttonZ - 0.5f - cam->nearClipPlane, 1e-3f);
    } else {
      EXPECT_FALSE(found);
    }
    // The next case puts its button on the same axis under the same name, so this one has to be
    // out of the way.
    b.setActive(false);
  }
  // A trigger in front of a button takes the hit: the nearest collider wins, triggers included.
  pose({"ui", true, {0, 0, 0}, {0, 0, 0}, 240});
  button("back", {0, 0, 300}, false);
  // Its face at 99.5 comes before the other's at 299.5.
  button("veil", {0, 0, 100}, true);
  qv::RaycastHit hit;
  ASSERT_TRUE(physics.raycast(cam->screenPointToRay(qv::Vec2{400, 240}), 500, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "veil");
  // Off the buttons, nothing.
  EXPECT_FALSE(physics.raycast(cam->screenPointToRay(qv::Vec2{5, 5}), 500, hit));
}
