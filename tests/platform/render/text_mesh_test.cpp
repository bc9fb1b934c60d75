// 3D texts: the measurements the desktop renderer lays them out by, and the
// colour tween the end-of-run screen runs on them.
#include "platform/render/text_mesh.h"

#include <gtest/gtest.h>

#include "platform/tweens/tween_system.h"
#include "support/harness.h"

namespace {

TEST(TextMesh, LinesAndCodePoints) {
  struct Case {
    const char* text;
    int lines, longest;
  };
  const Case cases[] = {
      {"", 1, 0},        {"1532 m", 1, 6}, {"MODEL : F1-Car\nTop speed : 260 kmh", 2, 19},
      {"Grüße\n", 2, 5},  // code points, not bytes
      {"\n\n", 3, 0},
  };
  for (const Case& c : cases) {
    qv::TextMesh t(c.text);
    EXPECT_EQ(t.lineCount(), c.lines) << c.text;
    EXPECT_EQ(t.longestLine(), c.longest) << c.text;
  }
  qv::TextMesh t;
  t.characterSize = 0.5f;
  t.fontSize = 40;
  EXPECT_FLOAT_EQ(t.lineHeight(), 2.0f);
}

TEST(TextMesh, ColourTweenTurnsItRed) {
  qvtest::Harness h;
  h.addScene("S", [](qv::Engine&) {});
  h.start("S");
  auto& o = h.engine().createObject("coinsText");
  auto& text = o.addComponent<qv::TextMesh>(std::string("0"));
  h.engine().get<qv::TweenSystem>().colorTo(o, {1, 0, 0, 1}, 1).delay(1.2f);
  h.seconds(1.1f);
  EXPECT_EQ(text.color, qv::Color::white());
  h.seconds(1.5f);
  EXPECT_EQ(text.color, qv::Color(1, 0, 0, 1));
}

}  // namespace
