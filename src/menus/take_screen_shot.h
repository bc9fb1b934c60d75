// The G key saves a numbered screenshot at a fixed portrait resolution.
#pragma once

#include <string>

#include "platform/core/component.h"

class takeScreenShot : public qv::Behaviour<takeScreenShot> {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 1136;
  static constexpr const char* kNumberKey = "number";

  // "ScreenShot-" + resolution + "-" + number + ".png": a bare file name, which
  // the screen writes into the data folder.
  static std::string fileName(const std::string& resolution, int number);

  void update() override;
  [[nodiscard]] std::string_view typeName() const override { return "takeScreenShot"; }

 private:
  std::string resolution;
};
