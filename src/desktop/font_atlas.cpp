// stb_truetype glyph baking with a shelf packer. The CJK fallback is a large
// collection, so it is read only when a character first needs it.
#include "desktop/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace qv {

// Turns UTF-8 text into textured quads, rasterising each glyph into a shared one-byte texture the
// first time it is asked for. layout() runs layoutOnce(), which decodes the text and asks glyph()
// for each code point. glyph() answers from a cache or walks the fonts in order, loading each on
// first need, and has bake() pack the bitmap. When the texture is full everything is wiped, so
// atlas coordinates handed out earlier go stale. One counter tells layout() of such a wipe,
// another counts texel changes.
struct FontAtlas::Font {
  std::string path;
  // Must outlive `info`, which keeps a pointer into this buffer instead of a copy.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  // Set on the first attempt, whatever its outcome, so a missing file is not opened again for each
  // unknown character.
  bool tried = false;
  bool loaded = false;
  float ascent = 0, descent = 0;  // font units
};

namespace {

// Ascending order matters, as bakeSizeFor() takes the first size that fits.
constexpr int kBakeSizes[] = {16, 24, 32, 48, 64};
constexpr int kPad = 1;

// Up to 5% of enlargement is accepted before the next size is used: 25 px still takes 24 (limit
// 25.2), while 26 px takes 32. Anything above 67.2 px is stretched from 64.
int bakeSizeFor(float pixelSize) {
  for (int s : kBakeSizes)
    if (pixelSize <= static_cast<float>(s) * 1.05f) return s;
  return kBakeSizes[std::size(kBakeSizes) - 1];
}

// Order is priority: index 0 is the main font, whose metrics set the line layout, and the rest are
// tried in turn for glyphs it lacks.
std::vector<std::string> defaultFontPaths() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}

}  // namespace

float TextLayout::width() const {
  float w = 0;
  for (float l : lineWidths) w = std::max(w, l);
  return w;
}

FontAtlas::FontAtlas() : FontAtlas(defaultFontPaths()) {}

FontAtlas::FontAtlas(std::vector<std::string> fontPaths) : texels_(static_cast<std::size_t>(kSize) * kSize, 0) {
  for (auto& p : fontPaths) {
    Font f;
    f.path = std::move(p);
    fonts_.push_back(std::move(f));
  }
  if (fonts_.empty() || !loadFont(0))
    logError("text: no usable font at " + (fonts_.empty() ? std::string("(none given)") : fonts_[0].path) +
             "; texts are not drawn (install fonts-dejavu-core)");
  // A white texel in the corner lets untextured quads share the text shader.
  texels_[0] = 255;
  // Glyphs start at x = 2, which leaves the white texel at x = 0 untouched with an empty one
  // beside it.
  shelfX_ = 2;
}

// Defined here because destroying the vector needs the complete Font, which the header only
// declares.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::hasFont() const noexcept { return !fonts_.empty() && fonts_[0].loaded; }

bool FontAtlas::loadFont(std::size_t index) {
  Font& f = fonts_[index];
  if (f.tried) return f.loaded;
  f.tried = true;
  std::ifstream in(f.path, std::ios::binary);
  if (!in) return false;
  f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Index 0 picks the first face of a .ttc collection; for a plain font file the offset is 0.
  const int offset = stbtt_GetFontOffsetForIndex(f.bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f.info, f.bytes.data(), offset)) {
    logError("text: cannot read the font " + f.path);
    f.bytes.clear();
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  f.ascent = static_cast<float>(ascent);
  f.descent = static_cast<float>(descent);
  f.loaded = true;
  return true;
}

std::vector<char32_t> FontAtlas::decodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A stray continuation byte, an invalid lead byte or a sequence cut off by the end costs one
    // byte, so decoding resumes at the very next one.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte. For E2 82 AC it leaves 2, and the loop
    // then builds 0x82 and 0x20AC, the euro sign.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Invalidates every Glyph reference and every quad made so far. Raising clears_ is how layout()
// learns that its quads are stale.
void FontAtlas::clearAtlas() {
  std::fill(texels_.begin(), texels_.end(), 0);
  texels_[0] = 255;
  glyphs_.clear();
  shelfX_ = 2, shelfY_ = 0, shelfH_ = 0;
  ++version_;
  ++clears_;
}

bool FontAtlas::bake(Font& font, int glyphIndex, int bakeSize, Glyph& out) {
  // Descent is negative in font units, so the difference is the full height: 1900 and -500 make
  // 2400 units, and a 24 px bake scales by 0.01.
  const float scale = static_cast<float>(bakeSize) / (font.ascent - font.descent);
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&font.info, glyphIndex, &adv, &lsb);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&font.info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
  out.present = true;
  out.advance = static_cast<float>(adv) * scale;
  const int w = x1 - x0, h = y1 - y0;
  out.x0 = static_cast<float>(x0);
  out.x1 = static_cast<float>(x1);
  // stb_truetype's box has y pointing down, so the ends swap as the sign flips: -12..3 becomes
  // -3..12.
  out.y0 = static_cast<float>(-y1);
  out.y1 = static_cast<float>(-y0);
  if (w <= 0 || h <= 0) return true;  // a space
  // The row is used up, so a new shelf opens below the tallest glyph of the current one.
  if (shelfX_ + w + kPad > kSize) {
    shelfY_ += shelfH_ + kPad;
    shelfX_ = 0, shelfH_ = 0;
  }
  // False means full. The caller must then clear the atlas and reset `out`, which is already
  // partly filled.
  if (shelfY_ + h + kPad > kSize) return false;
  out.ax = shelfX_, out.ay = shelfY_, out.aw = w, out.ah = h;
  stbtt_MakeGlyphBitmap(&font.info, texels_.data() + static_cast<std::size_t>(shelfY_) * kSize + shelfX_, w, h, kSize,
                        scale, scale, glyphIndex);
  shelfX_ += w + kPad;
  shelfH_ = std::max(shelfH_, h);
  ++version_;
  return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t cp, int bakeSize) {
  // The low 8 bits hold the bake size, which is at most 64: 'A' at 32 gives 0x4120.
  const std::uint64_t key = (static_cast<std::uint64_t>(cp) << 8) | static_cast<std::uint64_t>(bakeSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (!loadFont(i)) continue;
    const int index = stbtt_FindGlyphIndex(&fonts_[i].info, static_cast<int>(cp));
    // Index 0 is the font's missing-glyph box, so the next font gets its chance.
    if (index == 0) continue;
    if (!bake(fonts_[i], index, bakeSize, g)) {
      // The atlas is full: start over with this glyph (the glyphs of this
      // frame's other texts are baked again as they are asked for).
      clearAtlas();
      g = {};
      if (!bake(fonts_[i], index, bakeSize, g)) g = {};
    }
    break;
  }
  if (!g.present && cp != 0xFFFD && cp != ' ') {
    // Unknown everywhere: the replacement character stands in for it.
    Glyph repl = glyph(0xFFFD, bakeSize);
    // Stored under the unknown character's own key, so the fonts are not searched for it again.
    return glyphs_[key] = repl;
  }
  return glyphs_[key] = g;
}

TextLayout FontAtlas::layout(std::string_view utf8, float pixelSize, float lineSpacing, LineAlign align) {
  const std::uint32_t clears = clears_;
  TextLayout out = layoutOnce(utf8, pixelSize, lineSpacing, align);
  // A full atlas was cleared halfway: the first glyphs point at stale texels.
  if (clears_ != clears) out = layoutOnce(utf8, pixelSize, lineSpacing, align);
  return out;
}

TextLayout FontAtlas::layoutOnce(std::string_view utf8, float pixelSize, float lineSpacing, LineAlign align) {
  TextLayout out;
  if (!hasFont() || pixelSize <= 0) return out;
  const int bake = bakeSizeFor(pixelSize);
  const float k = pixelSize / static_cast<float>(bake);
  const Font& main = fonts_[0];
  out.lineHeight = pixelSize * lineSpacing;
  out.ascent = pixelSize * main.ascent / (main.ascent - main.descent);
  std::vector<std::size_t> lineStart{0};
  // Starting one ascent below zero puts y = 0 at the top of the first line.
  float pen = 0, baseline = -out.ascent;
  for (char32_t cp : decodeUtf8(utf8)) {
    if (cp == '\n') {
      out.lineWidths.push_back(pen);
      lineStart.push_back(out.quads.size());
      pen = 0;
      baseline -= out.lineHeight;
      continue;
    }
    if (cp == '\r') continue;
    const Glyph& g = glyph(cp, bake);
    if (g.aw > 0) {
      GlyphQuad q;
      q.x0 = pen + g.x0 * k, q.x1 = pen + g.x1 * k;
      q.y0 = baseline + g.y0 * k, q.y1 = baseline + g.y1 * k;
      constexpr float inv = 1.0f / kSize;
      q.u0 = static_cast<float>(g.ax) * inv, q.u1 = static_cast<float>(g.ax + g.aw) * inv;
      // v grows downwards in the atlas while y grows upwards, so the quad's bottom edge takes the
      // larger v.
      q.v0 = static_cast<float>(g.ay + g.ah) * inv, q.v1 = static_cast<float>(g.ay) * inv;
      out.quads.push_back(q);
    }
    pen += g.advance * k;
  }
  // The last line has no newline to close it; even an empty text therefore counts as one line of
  // width 0.
  out.lineWidths.push_back(pen);
  if (align != LineAlign::Left) {
    const float w = out.width();
    for (std::size_t line = 0; line < out.lineWidths.size(); ++line) {
      // With lines of 100 and 60 px, the shorter one moves by 20 when centred and by 40 when
      // right-aligned.
      const float dx = (w - out.lineWidths[line]) * (align == LineAlign::Center ? 0.5f : 1.0f);
      const std::size_t end = line + 1 < lineStart.size() ? lineStart[line + 1] : out.quads.size();
      for (std::size_t i = lineStart[line]; i < end; ++i) out.quads[i].x0 += dx, out.quads[i].x1 += dx;
    }
  }
  return out;
}

}  // namespace qv
