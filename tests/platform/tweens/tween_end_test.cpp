// Every tween kind lands bit for bit on its end value, through easings that
// overshoot, so that texts, buttons and cameras end exactly where the game put them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/color_target.h"
#include "platform/tweens/tween_system.h"
#include "support/harness.h"

namespace {

using qv::Color;
using qv::Ease;
using qv::GameObject;
using qv::Quat;
using qv::Vec3;

// Runs one tween per case in a small scene and compares the final value with exact equality.
// Tinted is the component that receives the color tweens; it stores what it is given unchanged, so
// the checks read just what the tween wrote last. A case supplies one function that starts the
// tween and one that prepares the check. The test calls both before any further frame runs, then
// steps past the end and runs the check.
class Tinted : public qv::Behaviour<Tinted>, public qv::ColorTarget {
 public:
  [[nodiscard]] Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
  Color color{0.31f, 0.47f, 0.73f, 0.11f};
};

// Awkward starting values: nothing here is a round number.
struct Scene {
  // These pointers are null until the scene callback fills them during h.start(), so a case may
  // use them only after that.
  GameObject* root = nullptr;   // a root object
  GameObject* child = nullptr;  // under a turned, scaled parent
  Tinted* tint = nullptr;
};

struct Case {
  const char* name;
  // Returns the tween itself, so that the test can still attach its completion callback.
  std::function<qv::Tween&(qv::TweenSystem&, Scene&)> make;
  // Called after the tween began, before it ends: returns the check for the end.
  std::function<std::function<void()>(Scene&)> expect;
};

// GoogleTest finds this by argument type and prints the name for a failing case instead of raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TweenEnd : public ::testing::TestWithParam<Case> {};

// Both the scene setup and the expected positions use this value, so a relative move can be
// checked as kStart plus an offset.
const Vec3 kStart{1.1f, -2.3f, 7.77f};
const Vec3 kEuler{13.7f, 211.3f, -4.9f};

TEST_P(TweenEnd, LandsOnTheExactEndValue) {
  qvtest::Harness h;
  Scene s;
  h.addScene("S", [&](qv::Engine& e) {
    s.root = &e.createObject("root");
    s.root->transform().setPosition(kStart);
    s.root->transform().setEulerAngles(kEuler);
    s.root->transform().setLocalScale({0.7f, 1.3f, 2.9f});
    s.tint = &s.root->addComponent<Tinted>();
    auto& parent = e.createObject("parent");
    parent.transform().setPosition({-40.1f, 3.3f, 12.9f});
    parent.transform().setEulerAngles({0, 33.3f, 7.1f});
    parent.transform().setLocalScale({1.7f, 1.7f, 1.7f});
    s.child = &e.createObject("child");
    s.child->transform().setParent(&parent.transform(), false);
    // Set after parenting, so these numbers are local to the turned parent with scale 1.7. A tween
    // that mixed up local and world space would end elsewhere.
    s.child->transform().setLocalPosition({0.3f, 0.9f, -1.7f});
  });
  h.start("S");
  auto& tweens = h.engine().get<qv::TweenSystem>();
  int completions = 0;
  GetParam().make(tweens, s).onComplete([&] { ++completions; });
  // Has to run before the first step of the tween: the cases that move or turn by an amount read
  // the starting rotation here. Read after the tween, it would already include the turn.
  std::function<void()> check = GetParam().expect(s);
  // 1.5 s is more than twice the 0.7 s of a case, so a completion callback that fired again would
  // show up in the count.
  h.seconds(1.5f);
  EXPECT_EQ(completions, 1);
  check();
}

// Each case takes 0.7 s with a curve that leaves 0..1 on the way.
const Case kCases[] = {
    {"moveToWorld",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       return t.moveTo(*s.root, {-3.3f, 0.1f, 99.9f}, 0.7f).ease(Ease::EaseInOutBack);
     },
     [](Scene& s) {
       return std::function<void()>([&s] { EXPECT_EQ(s.root->transform().position(), Vec3(-3.3f, 0.1f, 99.9f)); });
     }},
    {"moveToLocal",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       // local() makes the target a position in the parent's space, so the check reads
       // localPosition().
       return t.moveTo(*s.child, {0.7f, -0.01f, 5.3f}, 0.7f).local().ease(Ease::EaseOutElastic);
     },
     [](Scene& s) {
       return std::function<void()>(
           [&s] { EXPECT_EQ(s.child->transform().localPosition(), Vec3(0.7f, -0.01f, 5.3f)); });
     }},
    {"moveByOwnAxes",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       return t.moveBy(*s.root, {0.3f, 1.9f, -21.7f}, 0.7f).ease(Ease::EaseOutBounce);
     },
     [](Scene& s) {
       // The offset follows the object's own axes, so it is turned by the starting rotation before
       // being added. The result is captured by value, since the rotation is only known to be the
       // starting one now.
       const Vec3 end = kStart + s.root->transform().rotation() * Vec3{0.3f, 1.9f, -21.7f};
       return std::function<void()>([&s, end] { EXPECT_EQ(s.root->transform().position(), end); });
     }},
    {"moveByWorldAxes",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       return t.moveBy(*s.root, {0.3f, 1.9f, -21.7f}, 0.7f).space(qv::Space::World).ease(Ease::EaseInOutSine);
     },
     [](Scene& s) {
       // In world space the offset is added as it stands, although the object is turned.
       return std::function<void()>(
           [&s] { EXPECT_EQ(s.root->transform().position(), kStart + Vec3(0.3f, 1.9f, -21.7f)); });
     }},
    {"rotateTo",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       return t.rotateTo(*s.root, {0, 25, 0}, 0.7f);  // the default curve, as the crash turn uses
     },
     [](Scene& s) {
       return std::function<void()>([&s] { EXPECT_EQ(s.root->transform().rotation(), Quat::euler(0, 25, 0)); });
     }},
    {"rotateByOwnAxes",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       return t.rotateBy(*s.root, {10.1f, 77.7f, -3.3f}, 0.7f).ease(Ease::EaseOutBack);
     },
     [](Scene& s) {
       // Own axes put the added turn on the right of the product. Multiplication order and
       // normalizing both affect the last bits, and the comparison allows no difference.
       const Quat end = (s.root->transform().localRotation() * Quat::euler(10.1f, 77.7f, -3.3f)).normalized();
       return std::function<void()>([&s, end] { EXPECT_EQ(s.root->transform().localRotation(), end); });
     }},
    {"rotateByWorldAxes",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       return t.rotateBy(*s.root, {0, 360, 0}, 0.7f).space(qv::Space::World).ease(Ease::Linear);
     },
     [](Scene& s) {
       // World axes put the added turn on the left, the reverse of the case above.
       const Quat end = (Quat::euler(0, 360, 0) * s.root->transform().rotation()).normalized();
       return std::function<void()>([&s, end] { EXPECT_EQ(s.root->transform().rotation(), end); });
     }},
    {"scaleTo",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       return t.scaleTo(*s.root, {1.01f, 0.33f, 4.4f}, 0.7f).ease(Ease::EaseOutQuad);
     },
     [](Scene& s) {
       return std::function<void()>([&s] { EXPECT_EQ(s.root->transform().localScale(), Vec3(1.01f, 0.33f, 4.4f)); });
     }},
    {"scaleBy",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       return t.scaleBy(*s.root, {3.1f, 0.9f, 1.1f}, 0.7f).ease(Ease::Spring);
     },
     [](Scene& s) {
       return std::function<void()>([&s] {
         // Scaling by an amount multiplies each axis: 0.7 * 3.1, 1.3 * 0.9 and 2.9 * 1.1, about
         // 2.17, 1.17 and 3.19.
         EXPECT_EQ(s.root->transform().localScale(), qv::scaleEach(Vec3(0.7f, 1.3f, 2.9f), Vec3(3.1f, 0.9f, 1.1f)));
       });
     }},
    {"shakeWorld",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       // A shake has no target of its own; it must leave no offset behind and finish on the
       // starting position.
       return t.shakePosition(*s.root, {1, 1, 1}, 0.7f);
     },
     [](Scene& s) { return std::function<void()>([&s] { EXPECT_EQ(s.root->transform().position(), kStart); }); }},
    {"shakeLocal",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       return t.shakePosition(*s.child, {0.5f, 2, 0.1f}, 0.7f).local();
     },
     [](Scene& s) {
       return std::function<void()>([&s] { EXPECT_EQ(s.child->transform().localPosition(), Vec3(0.3f, 0.9f, -1.7f)); });
     }},
    {"punchScale",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       // A punch swings out and returns to 0, so the scale must come back to its starting value on
       // all axes, including z with its amplitude of 0.
       return t.punchScale(*s.root, {1, 1, 0}, 0.7f);
     },
     [](Scene& s) {
       return std::function<void()>([&s] { EXPECT_EQ(s.root->transform().localScale(), Vec3(0.7f, 1.3f, 2.9f)); });
     }},
    {"colorTo",
     [](qv::TweenSystem& t, Scene& s) -> qv::Tween& {
       // The tween is given the game object, and the color arrives in the Tinted component on it.
       // The elastic curve overshoots on the way, yet the last write must be the plain target
       // color.
       return t.colorTo(*s.root, {1, 0, 0, 1}, 0.7f).ease(Ease::EaseInOutElastic);
     },
     [](Scene& s) { return std::function<void()>([&s] { EXPECT_EQ(s.tint->color, Color(1, 0, 0, 1)); }); }},
    {"fadeTo", [](qv::TweenSystem& t, Scene& s) -> qv::Tween& { return t.fadeTo(*s.root, 0.93f, 0.7f); },
     [](Scene& s) {
       // A fade changes alpha alone, here from 0.11 to 0.93; red, green and blue must keep their
       // starting bits.
       return std::function<void()>([&s] { EXPECT_EQ(s.tint->color, Color(0.31f, 0.47f, 0.73f, 0.93f)); });
     }},
};

// Case names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, TweenEnd, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
