// The immediate-mode GUI pass: the frame's GUI events, each handed to the
// onGUI of every active component, and the draw commands they produce.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/widgets/gui_types.h"

namespace qv {

class Engine;
class Component;

// Install with engine.get<GuiSystem>(). Each frame's pass sends a Layout and a
// Repaint event, then one event per pointer input: those queued through the
// feed below since the last pass, then, once followInput is on (the desktop's
// real mouse and touch), the Input system's pointer events of the frame
// (origin bottom left, turned over here). So the last event of a frame that
// had input is that input.
class GuiSystem : public EngineSystem {
 public:
  explicit GuiSystem(Engine& engine);
  ~GuiSystem() override;

  void guiPass() override;
  void sceneUnloading() override;

  // Pointer feed, pixels with the origin at the top left. A drag while no
  // press is held only moves the pointer.
  void pointerDown(float x, float y, int button = 0);
  void pointerUp(float x, float y, int button = 0);
  void pointerDrag(float x, float y);
  // The scenario runner's `gui-click X Y`: down then up, handled in one pass.
  void click(float x, float y);
  // Off by default: headless runs and tests reach the GUI only through the feed.
  void setFollowInput(bool on) noexcept { followInput_ = on; }
  [[nodiscard]] bool followsInput() const noexcept { return followInput_; }

  // As for widgets: the Screen service's size unless setScreenSize fixed one.
  void setScreenSize(float width, float height);
  [[nodiscard]] Vec2 screenSize() const;

  // Named skins (resources); loadSkin of an unknown name is null.
  void addSkin(GuiSkin skin);
  [[nodiscard]] GuiSkinPtr loadSkin(std::string_view name) const;
  [[nodiscard]] const GuiSkinPtr& defaultSkin() const noexcept { return default_; }

  // Draw commands of the last pass's Repaint, in call order.
  [[nodiscard]] const std::vector<GuiDrawCommand>& drawCommands() const noexcept { return draws_; }
  // Events of the last pass, in order (for tests and diagnostics).
  [[nodiscard]] const std::vector<GuiEvent>& lastEvents() const noexcept { return events_; }

  // The system whose pass is running, or null outside a pass.
  [[nodiscard]] static GuiSystem* current() noexcept { return current_; }

 private:
  friend class Gui;
  void runEvent(const GuiEvent& e);
  bool button(const Rect& r, std::string_view texture);
  void draw(GuiDrawCommand c);

  static GuiSystem* current_;
  Engine& engine_;
  Vec2 screen_{800, 480};
  bool fixedSize_ = false;
  bool followInput_ = false;
  Vec2 mouse_;
  bool held_ = false;
  std::vector<GuiEvent> queue_;
  std::vector<GuiEvent> frame_;
  std::vector<GuiEvent> events_;
  std::vector<GuiDrawCommand> draws_;
  std::map<std::string, GuiSkinPtr, std::less<>> skins_;
  GuiSkinPtr default_;
  // Per event
  GuiEvent event_;
  Color color_ = Color::white();
  GuiSkinPtr skin_;
  // A control is named by its component and its call order inside that
  // component's onGUI; a press makes one control hot until the release.
  Component* running_ = nullptr;
  std::size_t controlSeq_ = 0;
  Ref<Component> hotOwner_;
  std::size_t hotControl_ = 0;
};

}  // namespace qv
