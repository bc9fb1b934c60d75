// The immediate-mode GUI as game code calls it inside onGUI: draws and
// texture buttons against the current GUI event of the running GuiSystem.
#pragma once

#include <string_view>

#include "platform/widgets/gui_types.h"

namespace qv {

class GuiSystem;

// Every call needs a GuiSystem in its pass (inside some component's onGUI);
// outside it throws std::logic_error. Colour and skin go back to white and
// the default skin before each component's onGUI.
class Gui {
 public:
  Gui() = delete;

  [[nodiscard]] static const GuiEvent& currentEvent();
  [[nodiscard]] static GuiEventType eventType() { return currentEvent().type; }
  [[nodiscard]] static Vec2 mousePosition() { return currentEvent().mousePosition; }

  // The tint of later draws; components above 1 are kept as given.
  [[nodiscard]] static Color color();
  static void setColor(Color c);
  // Never null: the default skin when none is set.
  [[nodiscard]] static const GuiSkinPtr& skin();
  // A null skin restores the default.
  static void setSkin(GuiSkinPtr s);

  // Recorded for drawing on the Repaint event only.
  static void drawTexture(const Rect& r, std::string_view texture);
  static void label(const Rect& r, std::string_view text);
  // A button that shows only its texture. True on the release that ends a
  // press which began inside the rectangle, when the release is inside it too.
  static bool button(const Rect& r, std::string_view texture);

  // The screen size the GUI lays out against (pixels).
  [[nodiscard]] static Vec2 screenSize();

 private:
  static GuiSystem& system();
};

}  // namespace qv
