// The number lives in the stored settings, so files keep counting across launches.
#include "menus/take_screen_shot.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/settings.h"

std::string takeScreenShot::fileName(const std::string& res, int number) {
  return "ScreenShot-" + res + "-" + std::to_string(number) + ".png";
}

void takeScreenShot::update() {
  qv::Engine& e = qv::engine();
  if (!e.get<qv::Input>().getKeyDown("G")) return;
  auto& screen = e.get<qv::Screen>();
  screen.setResolution(kWidth, kHeight, false);
  resolution = std::to_string(screen.width()) + "X" + std::to_string(screen.height());
  auto& settings = qv::service<qv::SettingsStore>();
  const int number = settings.getInt(kNumberKey, 0);
  screen.captureScreenshot(fileName(resolution, number));
  settings.setInt(kNumberKey, number + 1);
}
