// Glyphs for 3D texts, labels and the immediate GUI: DejaVu Sans baked with
// stb_truetype into one alpha atlas on demand, with a CJK font as fallback
// for characters DejaVu lacks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

// One glyph placed on a line: a box in pixels at the requested size (x right,
// y up from the baseline of the first line) and its place in the atlas.
struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<float> lineWidths;  // pixels, one per line
  float lineHeight = 0;           // pixels between baselines
  float ascent = 0;               // pixels from a line's top to its baseline
  [[nodiscard]] float width() const;
  [[nodiscard]] float height() const { return lineHeight * static_cast<float>(lineWidths.size()); }
};

enum class LineAlign { Left, Center, Right };

class FontAtlas {
 public:
  static constexpr int kSize = 1024;  // the atlas is kSize x kSize, one byte a texel

  // Fonts are searched in the usual Debian places; a missing main font leaves
  // every text empty (one log line), never a crash.
  FontAtlas();
  explicit FontAtlas(std::vector<std::string> fontPaths);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  [[nodiscard]] bool hasFont() const noexcept;

  // UTF-8 text ('\n' breaks lines; malformed bytes show as U+FFFD) at a pixel
  // size; each line is placed by `align` within the widest line.
  TextLayout layout(std::string_view utf8, float pixelSize, float lineSpacing = 1, LineAlign align = LineAlign::Left);

  // The texels, rows from the top (v = 0). The version moves on every change
  // so the renderer knows when to upload again.
  [[nodiscard]] const std::vector<std::uint8_t>& texels() const noexcept { return texels_; }
  [[nodiscard]] std::uint32_t version() const noexcept { return version_; }

  // Code points decoded from UTF-8 (exposed for tests).
  [[nodiscard]] static std::vector<char32_t> decodeUtf8(std::string_view s);

 private:
  struct Font;
  struct Glyph {
    bool present = false;
    float advance = 0;                     // pixels at the bake size
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box at the bake size, y up
    int ax = 0, ay = 0, aw = 0, ah = 0;    // atlas rectangle
  };
  const Glyph& glyph(char32_t cp, int bakeSize);
  bool bake(Font& font, int glyphIndex, int bakeSize, Glyph& out);
  void clearAtlas();
  TextLayout layoutOnce(std::string_view utf8, float pixelSize, float lineSpacing, LineAlign align);
  bool loadFont(std::size_t index);

  std::vector<Font> fonts_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<std::uint8_t> texels_;
  std::uint32_t version_ = 1;
  std::uint32_t clears_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace qv
