// Named RGBA images that content draws in code; the desktop renderer uploads
// them (again when a version changes).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace qv {

class Engine;

// A picture the renderer draws at the size it is shown rather than by
// stretching texels, so its rim, its corners and its caption stay sharp in a
// window of any size: a rounded face with a vertical gradient and a rim, and a
// caption in the game's font. Sizes are shares of the face's height, so the
// look is the same at every scale.
struct TextureFace {
  Rect area{0, 0, 1, 1};  // the part of the drawn rectangle the face covers; the rest stays clear
  Color top{0, 0, 0, 0};  // the fill's gradient; both clear: a caption alone
  Color bottom{0, 0, 0, 0};
  Color rim{0, 0, 0, 0};
  float rimWidth = 0;
  float radius = 0;
  std::string caption;       // '\n' breaks lines
  float captionSize = 0.4f;  // shrunk when the caption would not fit inside the rim
  Color ink = Color::white();
};

// A colour channel (0..1, clamped) as the nearest byte, halves up.
[[nodiscard]] inline std::uint8_t colorByte(float v) noexcept {
  return static_cast<std::uint8_t>(clampf(v, 0, 1) * 255.0f + 0.5f);
}

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, rows bottom to top
  std::uint32_t version = 0;         // bumped on each replacement
  std::optional<TextureFace> face;   // drawn instead of the texels where set
  [[nodiscard]] Color pixel(int x, int y) const;
};

// A service (engine.get<qv::TextureLibrary>()); textures outlive scene loads.
class TextureLibrary {
 public:
  TextureLibrary() = default;
  explicit TextureLibrary(Engine&) {}

  // Adds or replaces. Throws std::invalid_argument on an empty name, a size
  // below 1, or a pixel buffer that is not width * height * 4 bytes.
  const Texture& add(std::string name, int width, int height, std::vector<std::uint8_t> pixels);
  // Draws the image from a function of the pixel (x right, y up from the bottom row).
  const Texture& add(std::string name, int width, int height, const std::function<Color(int x, int y)>& paint);
  // A face (see TextureFace); its texels are a one-pixel stand-in of the fill.
  const Texture& add(std::string name, TextureFace face);
  // Null when there is no texture by that name.
  [[nodiscard]] const Texture* get(std::string_view name) const;
  [[nodiscard]] bool has(std::string_view name) const { return get(name) != nullptr; }
  bool remove(std::string_view name);
  [[nodiscard]] std::size_t size() const noexcept { return textures_.size(); }
  [[nodiscard]] const std::map<std::string, Texture, std::less<>>& all() const noexcept { return textures_; }

 private:
  std::map<std::string, Texture, std::less<>> textures_;
};

}  // namespace qv
