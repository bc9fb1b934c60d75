// The smaller levels the renderer uploads in place of glGenerateMipmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "desktop/gl_resources.h"

namespace {

TEST(MipLevel, HalvesEachSideAndBlendsTheTexelsUnderEachCentre) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<std::uint8_t> in;  // one channel, spread to all four
    int wantWidth, wantHeight;
    std::vector<std::uint8_t> want;
  };
  const Case cases[] = {
      {"a square averages each 2 x 2 block", 2, 2, {0, 100, 200, 40}, 1, 1, {85}},
      {"a strip keeps its height of one", 4, 1, {0, 10, 200, 255}, 2, 1, {5, 228}},
      {"a column keeps its width of one", 1, 2, {30, 31}, 1, 1, {31}},
      {"an odd side keeps the middle texel", 3, 1, {0, 90, 255}, 1, 1, {90}},
      {"the smallest level stays", 1, 1, {77}, 1, 1, {77}},
      {"five across become two, between the centres", 5, 1, {0, 50, 100, 150, 200}, 2, 1, {38, 163}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t v : c.in) rgba.insert(rgba.end(), {v, v, v, v});
    int w = 0, h = 0;
    const std::vector<std::uint8_t> got = qv::nextMipLevel(rgba.data(), c.width, c.height, w, h);
    ASSERT_EQ(w, c.wantWidth);
    ASSERT_EQ(h, c.wantHeight);
    ASSERT_EQ(got.size(), c.want.size() * 4);
    for (std::size_t i = 0; i < c.want.size(); ++i)
      for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(got[i * 4 + k], c.want[i]) << "texel " << i << " channel " << k;
  }
}

TEST(MipLevel, ChannelsStayApartAndAlphaIsNotPremultiplied) {
  // A clear red texel beside an opaque blue one: a cut-out edge keeps its
  // colours and the coverage halves.
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 0, 0, 0, 255, 255};
  int w = 0, h = 0;
  EXPECT_EQ(qv::nextMipLevel(rgba.data(), 2, 1, w, h), (std::vector<std::uint8_t>{128, 0, 128, 128}));
}

}  // namespace
