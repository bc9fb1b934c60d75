// The onGUI-facing calls, forwarded to the GUI pass that is running.
#include "platform/widgets/gui.h"

#include <stdexcept>

#include "platform/widgets/gui_system.h"

namespace qv {

// Static calls reach the running pass through system(), which throws when there is none, and then
// read or change that pass's per-event state. Drawing calls build a command and pass it to
// GuiSystem::draw(), which stamps it with the current tint and skin name.
GuiSystem& Gui::system() {
  GuiSystem* s = GuiSystem::current();
  if (!s) throw std::logic_error("qv::Gui is usable only inside onGUI during the GUI pass");
  return *s;
}

const GuiEvent& Gui::currentEvent() { return system().event_; }
Color Gui::color() { return system().color_; }
void Gui::setColor(Color c) { system().color_ = c; }
const GuiSkinPtr& Gui::skin() { return system().skin_; }

void Gui::setSkin(GuiSkinPtr s) {
  GuiSystem& g = system();
  // skin_ must not become null, because draw() dereferences it for the name.
  g.skin_ = s ? std::move(s) : g.default_;
}

void Gui::drawTexture(const Rect& r, std::string_view texture) {
  GuiSystem& g = system();
  // onGUI runs once per event, so without this test a frame with Layout, Repaint and one press
  // would record the texture three times.
  if (g.event_.type != GuiEventType::Repaint) return;
  GuiDrawCommand c;
  c.kind = GuiDrawCommand::Kind::Texture;
  c.rect = r;
  c.texture = std::string(texture);
  g.draw(std::move(c));
}

void Gui::label(const Rect& r, std::string_view text) {
  GuiSystem& g = system();
  if (g.event_.type != GuiEventType::Repaint) return;
  GuiDrawCommand c;
  c.kind = GuiDrawCommand::Kind::Label;
  c.rect = r;
  c.text = std::string(text);
  g.draw(std::move(c));
}

bool Gui::button(const Rect& r, std::string_view texture) { return system().button(r, texture); }

Vec2 Gui::screenSize() { return system().screenSize(); }

}  // namespace qv
