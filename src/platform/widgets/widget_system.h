// The widget service: screen size for layout, the pointer feed that clicks
// buttons and drags scroll bars, and clicks by object name for scripts.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace qv {

class Engine;
class Widget;
class Button;
class ScrollBar;

// Install with engine.get<WidgetSystem>(). Pointer positions are pixels with
// the origin at the top left. Pointer events come from the feed below, and,
// once followInput is on (the desktop's real mouse and touch), also from the
// Input system's primary pointer (origin bottom left, turned over here),
// after the feed's. Both are handled at the input step, so clicks run before
// that frame's update.
class WidgetSystem : public EngineSystem {
 public:
  explicit WidgetSystem(Engine& engine);

  void inputFrame() override;
  void sceneUnloading() override;

  // The screen the widgets lay out against: the Screen service's size (so a
  // resolution change or the runner's --screen reaches the layout), unless
  // setScreenSize fixed one.
  void setScreenSize(float width, float height);
  [[nodiscard]] Vec2 screenSize() const;
  // Widgets authored for a screen of `size` (the game's 800 x 480) grow with a
  // larger screen: rectangles, offsets and font sizes are multiplied by
  // layoutScale(). Without a reference size the scale is 1 (pixels as given).
  void setReferenceSize(Vec2 size) noexcept { reference_ = size; }
  [[nodiscard]] float layoutScale() const;

  // A button clicks when the press and the release both fall inside it (the
  // topmost clickable button under the press).
  void pointerDown(float x, float y);
  void pointerUp(float x, float y);
  void pointerMove(float x, float y);
  // Off by default: headless runs and tests reach widgets only through the feed.
  void setFollowInput(bool on) noexcept { followInput_ = on; }
  [[nodiscard]] bool followsInput() const noexcept { return followInput_; }

  // The clickable button on the first active object of that name, in scene
  // order, or null.
  [[nodiscard]] Button* findButton(std::string_view objectName) const;
  // The scenario runner's `ui-click NAME`: findButton, clicked at once. False
  // (and a log line) when there is none.
  bool clickButton(std::string_view objectName);

  // Visible widgets in drawing order (depth, then hierarchy order).
  [[nodiscard]] std::vector<Widget*> visibleWidgets() const;
  // Topmost clickable button whose hit area holds the point, or null.
  [[nodiscard]] Button* buttonAt(Vec2 point) const;

 private:
  enum class PointerKind { Down, Up, Move };
  struct PointerEvent {
    PointerKind kind;
    Vec2 at;
  };
  void handle(const PointerEvent& e);

  Engine& engine_;
  Vec2 screen_{800, 480};
  bool fixedSize_ = false;
  bool followInput_ = false;
  Vec2 reference_{0, 0};
  std::vector<PointerEvent> queue_;
  Ref<Button> pressed_;
  Ref<ScrollBar> dragging_;
};

}  // namespace qv
