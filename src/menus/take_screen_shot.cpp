// The number lives in the stored settings, so files keep counting across launches.
#include "menus/take_screen_shot.h"

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

std::string takeScreenShot::fileName(const std::string& res, int number) {
  return "ScreenShot-" + res + "-" + std::to_string(number) + ".png";
}

void takeScreenShot::update() {
  qv::Engine& e = qv::engine();
  if (!e.get<qv::Input>().getKeyDown("G")) return;
  // Drawn apart at the portrait size rather than by turning the player's window
  // into a tall strip; the name gives the size the picture has.
  resolution = std::to_string(kWidth) + "X" + std::to_string(kHeight);
  auto& settings = qv::service<qv::SettingsStore>();
  const int number = settings.getInt(kNumberKey, 0);
  e.get<qv::Screen>().captureScreenshot(fileName(resolution, number), kWidth, kHeight);
  settings.setInt(kNumberKey, number + 1);
}
