// Something the desktop draws over the whole game and that sees the player's
// input before the game does (the test ads): a phone's ad views sit in their
// own window above the game, so what lands on them never reaches it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace qv {

// One filled rectangle with an optional centred line of text, in picture
// pixels with the origin at the top left.
struct OverlayPiece {
  Rect rect;
  Color fill{0, 0, 0, 0};  // alpha 0: no fill
  std::string text;
  float textSize = 0;
  Color textColor = Color::white();
};

class OverlayView {
 public:
  virtual ~OverlayView() = default;
  // In drawing order, later pieces over earlier ones.
  [[nodiscard]] virtual std::vector<OverlayPiece> overlayPieces() const = 0;
  // The primary pointer went down or up at a picture point; true when the
  // view took it and the game must not see it.
  virtual bool overlayPointer(bool down, Vec2 point) = 0;
  // A key by the engine's name; true when taken.
  virtual bool overlayKey(std::string_view name, bool down) = 0;
  // While true the view takes every pointer event and key.
  [[nodiscard]] virtual bool overlayCoversAll() const = 0;
};

}  // namespace qv
