// Per-frame input state: pointer, keys by name, the back key and the
// accelerometer. Events queue between frames and apply in the input step, so
// "went down this frame" holds for exactly one frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/input/input_sink.h"

namespace qv {

class Engine;

enum class PointerEventType { Down, Up, Move };

// A finger down now, or lifted this frame (then `up`); a press and release
// inside one frame has both edges.
struct Touch {
  int id = 0;
  Vec2 position;  // pixels, origin bottom left
  bool down = false, up = false;
  bool primary = false;  // this finger also drives the primary pointer
};

struct PointerEvent {
  PointerEventType type = PointerEventType::Move;
  int button = 0;
  Vec2 position;  // pixels, origin bottom left
};

// Installed with engine.get<qv::Input>(); a front end feeds it through InputSink.
class Input : public EngineSystem, public InputSink {
 public:
  static constexpr int kMouseButtons = 3;

  Input() = default;
  explicit Input(Engine&) {}

  // ---- queries (state of the current frame)
  // Held: down now, or went down this frame (a press and release inside one
  // frame still reads as held for that frame).
  [[nodiscard]] bool getMouseButton(int button) const;
  [[nodiscard]] bool getMouseButtonDown(int button) const;
  [[nodiscard]] bool getMouseButtonUp(int button) const;
  // Pixels, origin bottom left, z always 0.
  [[nodiscard]] Vec3 mousePosition() const { return {pointer_.x, pointer_.y, 0}; }
  // 1 while the primary pointer is held (the first touch), else 0.
  [[nodiscard]] int touchCount() const { return buttons_[0].held ? 1 : 0; }
  // Every finger held or lifted this frame, in the order they went down.
  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }

  // Keys by name, case-insensitive ("escape" is "Escape"); an unknown name is
  // a logged error (once per name) and reads as not pressed.
  [[nodiscard]] bool getKey(std::string_view name) const;
  [[nodiscard]] bool getKeyDown(std::string_view name) const;
  [[nodiscard]] bool getKeyUp(std::string_view name) const;
  [[nodiscard]] bool anyKey() const;
  [[nodiscard]] bool anyKeyDown() const;
  // The device's back key is Escape.
  [[nodiscard]] bool backKeyDown() const { return getKeyDown("Escape"); }
  [[nodiscard]] bool backKeyUp() const { return getKeyUp("Escape"); }

  [[nodiscard]] Vec3 acceleration() const { return acceleration_; }

  // The front end has a keyboard (a desktop), so the game may name its keys.
  [[nodiscard]] bool hasKeyboard() const noexcept { return keyboard_; }
  void setHasKeyboard(bool on) noexcept { keyboard_ = on; }

  // Pointer events applied this frame, in arrival order (for the GUI pass).
  [[nodiscard]] const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }

  // The canonical spelling of a key name, or empty for an unknown one.
  [[nodiscard]] static std::string_view canonicalKey(std::string_view name);

  // ---- InputSink (queued until the next input step)
  void pointerDown(float x, float y) override;
  void pointerUp(float x, float y) override;
  void pointerMove(float x, float y) override;
  void touchDown(int id, float x, float y) override;
  void touchUp(int id, float x, float y) override;
  void touchMove(int id, float x, float y) override;
  void mouseButtonDown(int button, float x, float y) override;
  void mouseButtonUp(int button, float x, float y) override;
  void keyDown(std::string_view name) override;
  void keyUp(std::string_view name) override;
  void setAcceleration(Vec3 g) override;
  // Press and release in the same frame.
  void tap(float x, float y) {
    pointerDown(x, y);
    pointerUp(x, y);
  }
  void keyPress(std::string_view name) {
    keyDown(name);
    keyUp(name);
  }
  // Forgets everything held (focus lost): held keys and buttons read as up
  // from the next input step, without up edges.
  void releaseAll();

  // ---- EngineSystem
  [[nodiscard]] int order() const override { return -10; }
  void inputFrame() override;

 private:
  struct Queued {
    enum Kind : std::uint8_t { Down, Up, Move, TouchDown, TouchUp, TouchMove, KeyDown, KeyUp, Accel, ReleaseAll } kind;
    int button = 0;
    int key = -1;
    Vec3 value;
  };
  struct State {
    bool held = false, down = false, up = false;
  };
  [[nodiscard]] int keyIndex(std::string_view name, bool logUnknown) const;
  [[nodiscard]] const State* keyState(std::string_view name) const;
  void queueButton(Queued::Kind kind, int button, float x, float y);
  void applyButton(bool press, int button, Vec2 at);
  void applyTouch(const Queued& q);

  std::vector<Queued> queue_;
  std::vector<PointerEvent> frameEvents_;
  std::vector<Touch> touches_;
  std::array<State, kMouseButtons> buttons_{};
  std::vector<State> keys_;
  Vec2 pointer_;
  Vec3 acceleration_{0, 0, -1};
  bool keyboard_ = false;
  mutable std::vector<std::string> reportedUnknown_;
  // Names the game asks for every frame, as given, with their key: the lookup
  // ignores case and knows aliases, which is too slow to repeat each frame.
  mutable std::vector<std::pair<std::string, int>> knownNames_;
};

}  // namespace qv
