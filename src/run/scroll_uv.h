// Slides one texture of a material at a fixed rate.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/material.h"

class scrollUv : public qv::Behaviour<scrollUv> {
 public:
  qv::Vec2 uvAnimationRate{1, 0};
  std::string textureName = "_MainTex";
  qv::MaterialPtr mat;  // empty: the object's renderer material
  qv::Vec2 uvOffset{0, 0};

  void start() override;
  void lateUpdate() override;
};
