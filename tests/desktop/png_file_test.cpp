// PNG files: rows written top first and read back bottom up, bad pictures refused.
#include "desktop/png_file.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

TEST(PngFile, RoundTripKeepsPixelsAndRowOrder) {
  qvtest::TempDir dir;
  qv::Picture p;
  p.width = 3;
  p.height = 2;
  // Bottom row red, green, blue; top row white, black, grey.
  p.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 255};
  const auto path = (dir.path() / "p.png").string();
  ASSERT_TRUE(qv::writePng(path, p));
  const qv::Picture back = qv::readPng(path);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, p.pixels);
}

TEST(PngFile, RefusesWhatCannotBeAPicture) {
  qvtest::TempDir dir;
  qv::Picture empty;
  EXPECT_FALSE(qv::writePng((dir.path() / "e.png").string(), empty));
  qv::Picture short_;
  short_.width = 2;
  short_.height = 2;
  short_.pixels.assign(12, 0);
  EXPECT_FALSE(qv::writePng((dir.path() / "s.png").string(), short_));
  qv::Picture ok;
  ok.width = ok.height = 1;
  ok.pixels = {1, 2, 3, 4};
  EXPECT_FALSE(qv::writePng((dir.path() / "no" / "such" / "dir.png").string(), ok));
  EXPECT_FALSE(qv::writePng("", ok));
  EXPECT_EQ(qv::readPng((dir.path() / "absent.png").string()).width, 0);
}

}  // namespace
