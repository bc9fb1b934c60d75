// 3D text: a string drawn in the world at its object's transform.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/color_target.h"
#include "platform/render/render_world.h"

namespace qv {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Behaviour<TextMesh>, public ColorTarget {
 public:
  [[nodiscard]] Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }

  std::string text;  // UTF-8; '\n' breaks lines
  Color color = Color::white();
  float characterSize = 1.0f;  // world units per line at fontSize 10
  int fontSize = 10;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;

  TextMesh() = default;
  explicit TextMesh(std::string t) : text(std::move(t)) {}

  // Height of one line in the object's own units.
  [[nodiscard]] float lineHeight() const { return characterSize * static_cast<float>(fontSize) / 10.0f * lineSpacing; }
  [[nodiscard]] int lineCount() const;
  // Code points on the longest line.
  [[nodiscard]] int longestLine() const;

  void onEnable() override;
  [[nodiscard]] std::string_view typeName() const override { return "TextMesh"; }

 private:
  RegisteredFlag registered_;
};

}  // namespace qv
