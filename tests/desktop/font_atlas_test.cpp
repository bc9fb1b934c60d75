// Text layout on the real fonts: UTF-8 decoding, line placement, the CJK
// fallback and a machine without fonts.
#include "desktop/font_atlas.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Utf8, DecodesCharactersAndReplacesMalformedBytes) {
  struct Case {
    std::string in;
    std::u32string want;
  };
  const Case cases[] = {
      {"Abc", U"Abc"},
      {"1 234 m", U"1 234 m"},
      {"\xC3\xA9t\xC3\xA9", U"\u00e9t\u00e9"},
      {"\xE6\x81\xAD\xE5\x96\x9C", U"\u606d\u559c"},
      {"\xF0\x9F\x9A\x97", U"\U0001F697"},
      {"a\xFFz", U"a\uFFFDz"},                  // a byte that starts nothing
      {"\xC3", U"\uFFFD"},                      // cut short at the end
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong slash
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate half
      {"\xE6\x81z", U"\uFFFD\uFFFDz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const auto got = qv::FontAtlas::decodeUtf8(c.in);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), c.want);
  }
}

class FontLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
      GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
  qv::FontAtlas atlas;
};

TEST_F(FontLayout, LinesStackDownwardsAndAlignWithinTheWidest) {
  ASSERT_TRUE(atlas.hasFont());
  const auto one = atlas.layout("Distance", 32);
  ASSERT_EQ(one.lineWidths.size(), 1u);
  EXPECT_EQ(one.quads.size(), 8u);
  EXPECT_GT(one.width(), 32 * 2);
  EXPECT_FLOAT_EQ(one.height(), 32);
  // Glyphs hang below the top of the line, above its bottom (mostly).
  for (const auto& q : one.quads) {
    EXPECT_LE(q.y1, 0.5f);
    EXPECT_GE(q.y0, -32.5f);
  }
  const auto two = atlas.layout("W\nWWW", 20, 1.5f, qv::LineAlign::Center);
  ASSERT_EQ(two.lineWidths.size(), 2u);
  EXPECT_FLOAT_EQ(two.lineHeight, 30);
  // The lone W of the first line sits over the middle W of the second.
  EXPECT_NEAR(two.quads[0].x0, two.quads[2].x0, 1.0f);
  EXPECT_LT(two.quads[1].y1, two.quads[0].y0);
  // Twice the size, twice the width.
  EXPECT_NEAR(atlas.layout("Coins", 64).width(), atlas.layout("Coins", 32).width() * 2, 2.0f);
}

TEST_F(FontLayout, CharactersMissingFromDejaVuComeFromTheFallback) {
  if (!std::filesystem::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"))
    GTEST_SKIP() << "fonts-noto-cjk is not installed";
  const auto version = atlas.version();
  const auto cjk = atlas.layout("\xE6\x81\xAD\xE5\x96\x9C", 24);  // two CJK characters
  EXPECT_EQ(cjk.quads.size(), 2u);
  EXPECT_GT(atlas.version(), version);
  EXPECT_GT(cjk.quads[1].x0, cjk.quads[0].x1 - 1);
}

TEST(FontMissing, TextsAreEmptyAndNothingBreaks) {
  qv::FontAtlas none({"/nonexistent/font.ttf"});
  EXPECT_FALSE(none.hasFont());
  EXPECT_TRUE(none.layout("hello", 20).quads.empty());
}

TEST_F(FontLayout, ManySizesAndCharactersNeverOverflowTheAtlas) {
  // Far more glyphs than fit: the atlas starts over and the last layout is whole.
  for (int size : {16, 24, 32, 48, 64})
    for (char32_t base = 0x4E00; base < 0x4E00 + 600; base += 20) {
      std::string s;
      for (char32_t c = base; c < base + 20; ++c) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
      }
      atlas.layout(s, static_cast<float>(size));
    }
  const auto l = atlas.layout("Quorvane 123", 64);
  EXPECT_EQ(l.quads.size(), 11u);
  for (const auto& q : l.quads) {
    EXPECT_GE(q.u0, 0);
    EXPECT_LE(q.u1, 1);
  }
}

}  // namespace
