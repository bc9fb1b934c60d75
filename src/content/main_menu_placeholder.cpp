// A stand-in "MainMenu": a camera and a title, until the menus take its place.
#include "content/content_kit.h"
#include "content/scenes.h"
#include "platform/render/camera.h"

namespace content {

void buildMainMenuPlaceholder(qv::Engine& e) {
  registerTextures(e);
  qv::GameObject& cam = object(e, "MenuCamera");
  cam.setTag("MainCamera");
  cam.addComponent<qv::Camera>().clearFlags = qv::CameraClear::SolidColor;
  qv::GameObject& title = object(e, "menuTitle", nullptr, {0, 0, 10});
  addText(title, "QUORVANE", 1.0f);
}

}  // namespace content
