// The start-up scene, for now only the hand-over to "MainMenu" on the first frame.
#include "content/content_kit.h"
#include "content/scenes.h"
#include "platform/camera.h"
#include "platform/component.h"

namespace content {
namespace {

class StartupHandOver : public qv::Behaviour<StartupHandOver> {
 public:
  void start() override { qv::engine().loadScene("MainMenu"); }
};

}  // namespace

void buildStartupScene(qv::Engine& e) {
  registerTextures(e);
  qv::GameObject& cam = object(e, "StartupCamera");
  cam.addComponent<qv::Camera>().clearFlags = qv::CameraClear::SolidColor;
  object(e, "StartUp").addComponent<StartupHandOver>();
}

}  // namespace content
