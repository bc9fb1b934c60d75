// The immediate-mode GUI pass and its pointer feed.
#include "platform/widgets/gui_system.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace qv {

// Pointer calls queue events between passes, and guiPass() replays them through the onGUI of
// components. During a pass current_ points at the running system so that the static Gui calls can
// find it. Colour, skin and control count start afresh for each component, while the hot control
// outlives the event so that a press can be matched with a release in a later frame.
GuiSystem* GuiSystem::current_ = nullptr;

GuiSystem::GuiSystem(Engine& engine) : engine_(engine), default_(std::make_shared<const GuiSkin>()) {
  skin_ = default_;
}

GuiSystem::~GuiSystem() {
  if (current_ == this) current_ = nullptr;
}

void GuiSystem::setScreenSize(float width, float height) {
  // Written as a negation so that NaN is refused too; every comparison with NaN is false.
  if (!(width >= 1 && height >= 1)) {
    logError("GUI screen size must be at least 1 x 1 pixels");
    return;
  }
  screen_ = {width, height};
  fixedSize_ = true;
}

Vec2 GuiSystem::screenSize() const {
  if (!fixedSize_)
    if (const Screen* s = engine_.find<Screen>())
      return {static_cast<float>(s->width()), static_cast<float>(s->height())};
  return screen_;
}

void GuiSystem::pointerDown(float x, float y, int button) {
  mouse_ = {x, y};
  held_ = true;
  queue_.push_back({GuiEventType::MouseDown, mouse_, {}, button});
}

void GuiSystem::pointerUp(float x, float y, int button) {
  mouse_ = {x, y};
  held_ = false;
  queue_.push_back({GuiEventType::MouseUp, mouse_, {}, button});
}

void GuiSystem::pointerDrag(float x, float y) {
  Vec2 to{x, y};
  // The delta has to be taken before mouse_ is overwritten: from (10, 10) to (15, 12) it is (5,
  // 2).
  Vec2 delta = to - mouse_;
  mouse_ = to;
  if (held_) queue_.push_back({GuiEventType::MouseDrag, to, delta, 0});
}

void GuiSystem::click(float x, float y) {
  pointerDown(x, y);
  pointerUp(x, y);
}

void GuiSystem::addSkin(GuiSkin skin) {
  // The name is copied first because the right side of the assignment, which moves the skin away,
  // is evaluated before the index. A skin with the same name is replaced.
  std::string name = skin.name;
  skins_[name] = std::make_shared<const GuiSkin>(std::move(skin));
}

GuiSkinPtr GuiSystem::loadSkin(std::string_view name) const {
  auto it = skins_.find(name);
  return it == skins_.end() ? nullptr : it->second;
}

void GuiSystem::sceneUnloading() { hotOwner_.reset(); }

// Layout and Repaint come first and the frame's input after them, so the last
// GUI event of a frame with input is that input: a component that remembers
// "the last event was a drag" sees it until the next frame's pass.
void GuiSystem::guiPass() {
  if (const Input* in = followInput_ ? engine_.find<Input>() : nullptr) {
    const float height = screenSize().y;
    for (const PointerEvent& p : in->pointerEvents()) {
      // Turns y over: at height 480, an input y of 100 becomes 380.
      const float x = p.position.x, y = height - p.position.y;
      if (p.type == PointerEventType::Down)
        pointerDown(x, y, p.button);
      else if (p.type == PointerEventType::Up)
        pointerUp(x, y, p.button);
      else
        pointerDrag(x, y);
    }
  }
  draws_.clear();
  events_.clear();
  // The frame's list is a member only for its capacity; the pass never nests.
  frame_.clear();
  // Layout and Repaint carry the newest pointer position, since the feed moves mouse_ as it
  // queues.
  frame_.push_back({GuiEventType::Layout, mouse_, {}, 0});
  frame_.push_back({GuiEventType::Repaint, mouse_, {}, 0});
  for (const GuiEvent& e : queue_) frame_.push_back(e);
  // Emptied before any onGUI runs, so pointer calls made from inside one wait for the next pass.
  queue_.clear();
  GuiSystem* outer = current_;
  current_ = this;
  for (const GuiEvent& e : frame_) runEvent(e);
  current_ = outer;
}

void GuiSystem::runEvent(const GuiEvent& e) {
  events_.push_back(e);
  // A working copy shared by all components for this event: once a button marks it Used, later
  // components see it as Used.
  event_ = e;
  engine_.forEachWith(kCbGui, [this](Component& c) {
    running_ = &c;
    controlSeq_ = 0;
    color_ = Color::white();
    skin_ = default_;
    // A std::exception ends only this component's turn; the others still get the event.
    try {
      c.onGUI();
    } catch (const std::exception& ex) {
      logError(std::string(c.typeName()) + " on '" + c.gameObject().name() + "' failed in onGUI: " + ex.what());
    }
  });
  running_ = nullptr;
  // A release ends every press, taken by a control or not.
  if (e.type == GuiEventType::MouseUp) hotOwner_.reset();
}

void GuiSystem::draw(GuiDrawCommand c) {
  c.tint = color_;
  c.skin = skin_->name;
  draws_.push_back(std::move(c));
}

bool GuiSystem::button(const Rect& r, std::string_view texture) {
  // Counted on every event, so onGUI must call its buttons in the same order from press to
  // release. If the second button is pressed and the first is then skipped, the second becomes
  // number 1 and loses its press.
  std::size_t id = ++controlSeq_;
  bool hot = running_ && hotOwner_.get() == running_ && hotControl_ == id;
  switch (event_.type) {
    case GuiEventType::MouseDown:
      if (running_ && r.contains(event_.mousePosition)) {
        hotOwner_ = Ref<Component>(running_);
        hotControl_ = id;
        event_.type = GuiEventType::Used;
      }
      return false;
    case GuiEventType::MouseDrag:
      if (hot) event_.type = GuiEventType::Used;
      return false;
    case GuiEventType::MouseUp:
      // A release outside the rectangle still uses up the event but returns false.
      if (!hot) return false;
      hotOwner_.reset();
      event_.type = GuiEventType::Used;
      return r.contains(event_.mousePosition);
    case GuiEventType::Repaint: {
      GuiDrawCommand c;
      c.kind = GuiDrawCommand::Kind::Button;
      c.rect = r;
      c.texture = std::string(texture);
      // Repaint precedes the frame's input, so a press shows from the next pass, and a down and up
      // within one pass is not drawn as pressed.
      c.pressed = hot;
      draw(std::move(c));
      return false;
    }
    case GuiEventType::Layout:
    case GuiEventType::Used:
      return false;
  }
  return false;
}

}  // namespace qv
