// Slides two textures of one of the renderer's materials.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

class uvscro : public qv::Behaviour<uvscro> {
 public:
  int materialIndex = 0;
  qv::Vec2 uvAnimationRate{1, 0};
  qv::Vec2 uvAnimationRate2{1, 0};
  std::string textureName = "_MainTex";
  std::string textureName2 = "_MainTex";
  qv::Vec2 uvOffset{0, 0};
  qv::Vec2 uvOffset2{0, 0};

  void lateUpdate() override;
};
