// Every easing curve against its standard equation, from a table computed separately.
#include "platform/tweens/easing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qv::Ease;

// Compares qv::ease with a table of expected values, one row per curve and five times per row. The
// table test allows a small rounding error, while a second test demands exact values at both ends
// and beyond them. The remaining tests cover the form with start and end values, and the lookup of
// curves by name.
struct Curve {
  Ease ease;
  float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

// Back, Elastic and Spring rows leave the range 0 to 1 on purpose, so results between the ends
// must not be clamped. Punch is the one row that ends at 0.
const std::vector<Curve> kCurves = {
    {Ease::Linear, {0, 0.25, 0.5, 0.75, 1}},
    {Ease::EaseInQuad, {0, 0.0625, 0.25, 0.5625, 1}},
    {Ease::EaseOutQuad, {0, 0.4375, 0.75, 0.9375, 1}},
    {Ease::EaseInOutQuad, {0, 0.125, 0.5, 0.875, 1}},
    {Ease::EaseInCubic, {0, 0.015625, 0.125, 0.421875, 1}},
    {Ease::EaseOutCubic, {0, 0.578125, 0.875, 0.984375, 1}},
    {Ease::EaseInOutCubic, {0, 0.0625, 0.5, 0.9375, 1}},
    {Ease::EaseInQuart, {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {Ease::EaseOutQuart, {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {Ease::EaseInOutQuart, {0, 0.03125, 0.5, 0.96875, 1}},
    {Ease::EaseInQuint, {0, 0.0009765625, 0.03125, 0.237304688, 1}},
    {Ease::EaseOutQuint, {0, 0.762695312, 0.96875, 0.999023438, 1}},
    {Ease::EaseInOutQuint, {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::EaseInSine, {0, 0.0761204675, 0.292893219, 0.617316568, 1}},
    {Ease::EaseOutSine, {0, 0.382683432, 0.707106781, 0.923879533, 1}},
    {Ease::EaseInOutSine, {0, 0.146446609, 0.5, 0.853553391, 1}},
    {Ease::EaseInExpo, {0, 0.00552427173, 0.03125, 0.176776695, 1}},
    {Ease::EaseOutExpo, {0, 0.823223305, 0.96875, 0.994475728, 1}},
    {Ease::EaseInOutExpo, {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::EaseInCirc, {0, 0.0317541634, 0.133974596, 0.338562172, 1}},
    {Ease::EaseOutCirc, {0, 0.661437828, 0.866025404, 0.968245837, 1}},
    {Ease::EaseInOutCirc, {0, 0.0669872981, 0.5, 0.933012702, 1}},
    {Ease::EaseInBack, {0, -0.0641365625, -0.0876975, 0.182590312, 1}},
    {Ease::EaseOutBack, {0, 0.817409688, 1.0876975, 1.06413656, 1}},
    {Ease::EaseInOutBack, {0, -0.0996818437, 0.5, 1.09968184, 1}},
    {Ease::EaseInBounce, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {Ease::EaseOutBounce, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {Ease::EaseInOutBounce, {0, 0.1171875, 0.5, 0.8828125, 1}},
    {Ease::EaseInElastic, {0, -0.00552427173, -0.015625, 0.0883883476, 1}},
    {Ease::EaseOutElastic, {0, 0.911611652, 1.015625, 1.00552427, 1}},
    {Ease::EaseInOutElastic, {0, 0.0119694444, 0.5, 0.988030556, 1}},
    {Ease::Spring, {0, 0.663336709, 1.0510158, 0.986345141, 1}},
    {Ease::Punch, {0, -0.153093109, -0.0270632939, 3.38264084e-18, 0}},
};

TEST(Easing, EveryCurveMatchesItsEquation) {
  // Adding a curve without adding a row makes the counts differ and stops the test here.
  ASSERT_EQ(kCurves.size(), static_cast<std::size_t>(qv::kEaseCount));
  // These five times are exact in binary, so the tolerance only has to cover rounding in the
  // curves and the table.
  const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (const Curve& c : kCurves)
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(qv::ease(c.ease, ts[i]), c.at[i], 2e-6f) << qv::easeName(c.ease) << " at t=" << ts[i];
}

TEST(Easing, EndsAreExactAndTimeIsClamped) {
  for (int i = 0; i < qv::kEaseCount; ++i) {
    // The cast relies on the Ease values running from 0 to kEaseCount - 1 without gaps.
    auto e = static_cast<Ease>(i);
    const float end = e == Ease::Punch ? 0.0f : 1.0f;
    // No tolerance here: a bare 2^(10(t - 1)) would give about 0.001 at t = 0, so such a curve has
    // to return its ends exactly.
    EXPECT_EQ(qv::ease(e, 0.0f), 0.0f) << qv::easeName(e);
    EXPECT_EQ(qv::ease(e, 1.0f), end) << qv::easeName(e);
    EXPECT_EQ(qv::ease(e, -3.0f), 0.0f) << qv::easeName(e);
    EXPECT_EQ(qv::ease(e, 7.0f), end) << qv::easeName(e);
  }
}

TEST(Easing, StartEndFormScalesTheCurve) {
  // The curve gives 0.25 at half time, so the result is 10 + 10 * 0.25 = 12.5.
  EXPECT_FLOAT_EQ(qv::ease(Ease::EaseInQuad, 10, 20, 0.5f), 12.5f);
  // A start above the end runs downwards: 20 - 10 * 0.75 = 12.5.
  EXPECT_FLOAT_EQ(qv::ease(Ease::EaseOutQuad, 20, 10, 0.5f), 12.5f);
  EXPECT_EQ(qv::ease(Ease::EaseInOutCubic, 0, 1532, 1), 1532.0f);
  // The first argument scales the punch curve, whose table value at 0.25 is -0.1531.
  EXPECT_FLOAT_EQ(qv::punch(2, 0.25f), 2 * -0.153093109f);
}

TEST(Easing, NamesRoundTrip) {
  for (int i = 0; i < qv::kEaseCount; ++i) {
    auto e = static_cast<Ease>(i);
    // A name that is not found gives an empty optional, which never equals e. Two curves sharing a
    // name would fail as well, since one name cannot lead back to both.
    EXPECT_EQ(qv::easeFromName(qv::easeName(e)), e);
  }
  EXPECT_EQ(qv::easeName(Ease::EaseOutExpo), "easeOutExpo");
  EXPECT_FALSE(qv::easeFromName("easeOutWobble").has_value());
}

}  // namespace
