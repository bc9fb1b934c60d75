// The main camera: behind and above the vehicle, looking slightly down the road.
#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "platform/render/camera.h"
#include "run/car_camera.h"

namespace content {

carCamera& makeMainCamera(qv::Engine& e, const SceneLook& look) {
  constexpr qv::Vec3 kOffset{0, 10, -26};
  qv::GameObject& cam = object(e, "Main Camera", nullptr, {kOffset.x, kOffset.y, kStartZ + kOffset.z});
  cam.setTag("MainCamera");
  cam.setLayer(kWorldLayer);
  cam.transform().setLocalEulerAngles({10, 0, 0});
  auto& c = cam.addComponent<qv::Camera>();
  c.fieldOfView = 60;
  c.nearClipPlane = 0.5f;
  // Beyond the farthest scenery spawn (1320 ahead of the vehicle, the camera 26
  // behind it), so scenery is seen before it is passed and then removed.
  c.farClipPlane = 2000;
  c.depth = 0;
  c.cullingMask = qv::Camera::kEverything & ~(1u << kUiLayer);
  c.clearFlags = qv::CameraClear::Skybox;
  c.backgroundColor = look.sky;
  c.sky = look.light;
  auto& chase = cam.addComponent<carCamera>();
  chase.thisTransform = &cam.transform();
  chase.offset = kOffset;
  return chase;
}

}  // namespace content
