// The start-up scene, for now only the hand-over to "MainMenu" on the first frame.
#include "content/content_kit.h"
#include "content/scenes.h"
#include "content/startup_hand_over.h"
#include "platform/camera.h"

namespace content {

void buildStartupScene(qv::Engine& e) {
  registerTextures(e);
  qv::GameObject& cam = object(e, "StartupCamera");
  cam.addComponent<qv::Camera>().clearFlags = qv::CameraClear::SolidColor;
  object(e, "StartUp").addComponent<StartupHandOver>();
}

}  // namespace content
