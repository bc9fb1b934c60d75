// A text label widget.
#pragma once

#include <string>

#include "platform/widgets/widget.h"

namespace qv {

enum class TextAlign { Left, Center, Right };

class Label : public Behaviour<Label, Widget> {
 public:
  std::string text;
  int fontSize = 24;  // pixels
  TextAlign align = TextAlign::Center;
  std::string font;  // empty: the default font
  [[nodiscard]] std::string_view typeName() const override { return "Label"; }
};

}  // namespace qv
