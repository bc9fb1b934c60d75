// Plain data of the immediate-mode GUI: events, skins and recorded draw commands.
#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"

namespace qv {

// Used: an event a control has taken (a button's press), so later code in the
// same event leaves it alone.
enum class GuiEventType { Layout, Repaint, MouseDown, MouseUp, MouseDrag, Used };

struct GuiEvent {
  GuiEventType type = GuiEventType::Layout;
  Vec2 mousePosition;  // pixels, origin top left
  Vec2 delta;          // MouseDrag: movement since the previous pointer position
  int button = 0;
  [[nodiscard]] bool isMouse() const noexcept {
    return type == GuiEventType::MouseDown || type == GuiEventType::MouseUp || type == GuiEventType::MouseDrag;
  }
};

// How controls look. Content registers skins by name; the renderer reads the
// skin name and fields recorded with each draw command.
struct GuiSkin {
  std::string name = "default";
  std::string font;  // empty: the default font
  int fontSize = 16;
  Color textColor = Color::white();
  std::string buttonBackground;  // drawn behind text buttons; texture buttons show only their texture
};
using GuiSkinPtr = std::shared_ptr<const GuiSkin>;

struct GuiDrawCommand {
  enum class Kind { Texture, Button, Label };
  Kind kind = Kind::Texture;
  Rect rect;            // pixels, origin top left
  std::string texture;  // Texture, Button
  std::string text;     // Label
  Color tint;           // the GUI colour when drawn; alpha may exceed 1 (the renderer clamps)
  std::string skin;     // name of the skin in use
  bool pressed = false;  // Button: held down at the time of drawing
};

}  // namespace qv
