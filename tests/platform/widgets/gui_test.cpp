// The immediate-mode GUI pass: the events of a frame, texture buttons, the
// tint and skin of draws, drags, and rectangles measured from the top left.
#include "platform/widgets/gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/widgets/gui_system.h"
#include "support/harness.h"

namespace {

using qv::Gui;
using qv::GuiEventType;
using qv::Rect;

// Gives event types as text, so a failed comparison of event lists prints readable names. A value
// outside the cases falls through to "?".
const char* name(GuiEventType t) {
  switch (t) {
    case GuiEventType::Layout:
      return "layout";
    case GuiEventType::Repaint:
      return "repaint";
    case GuiEventType::MouseDown:
      return "down";
    case GuiEventType::MouseUp:
      return "up";
    case GuiEventType::MouseDrag:
      return "drag";
    case GuiEventType::Used:
      return "used";
  }
  return "?";
}

// Runs `body` in every onGUI call and notes the event types it saw.
class Overlay : public qv::Behaviour<Overlay> {
 public:
  std::function<void()> body;
  std::vector<std::string> seen;
  void onGUI() override {
    // Noted before body runs, so a button in this component that uses the event up does not change
    // what is recorded for it.
    seen.emplace_back(name(Gui::eventType()));
    // An overlay without a body is allowed; calling an empty std::function would throw.
    if (body) body();
  }
};

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.addScene("S", [](qv::Engine&) {});
    h.start("S");
    gui = &h.engine().get<qv::GuiSystem>();
  }
  // Makes the object and runs one frame so that it has started. That frame also reaches overlays
  // made earlier, so a test with several must clear their lists itself.
  Overlay& overlay(const std::string& n) {
    auto& o = h.engine().createObject(n).addComponent<Overlay>();
    h.step();  // started: it takes part from the next pass
    o.seen.clear();
    return o;
  }
  qvtest::Harness h;
  qv::GuiSystem* gui = nullptr;
};

TEST_F(GuiTest, OnGuiRunsOncePerEventOfTheFrame) {
  auto& a = overlay("a");
  auto& b = overlay("b");
  // Making b ran another frame, which a recorded as well.
  a.seen.clear();
  h.step();
  EXPECT_EQ(a.seen, (std::vector<std::string>{"layout", "repaint"}));
  EXPECT_EQ(b.seen, a.seen);

  // The frame's input follows in the order it came, after layout and repaint.
  a.seen.clear();
  // Pointer calls are queued and handled in the next step, in the order they were made.
  gui->pointerDown(10, 10);
  gui->pointerDrag(20, 10);
  gui->pointerUp(20, 10);
  h.step();
  EXPECT_EQ(a.seen, (std::vector<std::string>{"layout", "repaint", "down", "drag", "up"}));
  ASSERT_EQ(gui->lastEvents().size(), 5u);
  // Index 3 is the drag, after layout, repaint and down.
  EXPECT_EQ(gui->lastEvents()[3].mousePosition, (qv::Vec2{20, 10}));

  // Inactive or disabled components get nothing; outside the pass the GUI refuses.
  a.seen.clear();
  // Two ways to be left out: a through its inactive object, b through its own disabled component.
  a.gameObject().setActive(false);
  b.setEnabled(false);
  b.seen.clear();
  h.step();
  EXPECT_TRUE(a.seen.empty());
  EXPECT_TRUE(b.seen.empty());
  // The test body runs outside the pass, where there is no current event to ask about and no place
  // to draw to.
  EXPECT_THROW((void)Gui::eventType(), std::logic_error);
  EXPECT_THROW(Gui::drawTexture({0, 0, 1, 1}, "x"), std::logic_error);
}

TEST_F(GuiTest, TextureButtonClicksOnlyOnAReleaseInsideItsRectangle) {
  auto& o = overlay("exitPrompt");
  int clicks = 0;
  // Covers x from 100 to 220 and y from 50 to 110. Both ends belong to it, so a release at (220,
  // 110) still counts.
  const Rect r{100, 50, 120, 60};
  // The body runs for each event of the frame, but the button returns true just on the release
  // that completes a click, so adding up counts clicks.
  o.body = [&] { clicks += Gui::button(r, "yesBtn") ? 1 : 0; };
  struct Step {
    enum Kind { Down, Drag, Up } kind;
    float x, y;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"press and release inside", {{Step::Down, 110, 60}, {Step::Up, 200, 100}}, 1},
      {"on the corners", {{Step::Down, 100, 50}, {Step::Up, 220, 110}}, 1},
      {"released outside", {{Step::Down, 110, 60}, {Step::Up, 300, 60}}, 0},
      {"pressed outside, released inside", {{Step::Down, 90, 60}, {Step::Up, 110, 60}}, 0},
      {"dragged out and back in",
       {{Step::Down, 110, 60}, {Step::Drag, 400, 400}, {Step::Drag, 150, 70}, {Step::Up, 150, 70}},
       1},
      {"dragged out and released there", {{Step::Down, 110, 60}, {Step::Drag, 400, 400}, {Step::Up, 400, 400}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    // Each step in its own frame, as a person's input arrives.
    for (const Step& s : c.steps) {
      if (s.kind == Step::Down) gui->pointerDown(s.x, s.y);
      if (s.kind == Step::Drag) gui->pointerDrag(s.x, s.y);
      if (s.kind == Step::Up) gui->pointerUp(s.x, s.y);
      // Press and release arrive in different frames, so the button has to remember its press
      // between passes. Where the drag went in between does not matter, only where the release
      // lands.
      h.step();
    }
    EXPECT_EQ(clicks, c.clicks);
  }
  // The runner's gui-click: press and release in one pass.
  clicks = 0;
  gui->click(150, 80);
  h.step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, ThePointerOfTheInputSystemArrivesTurnedOverWhenFollowed) {
  auto& input = h.engine().get<qv::Input>();
  auto& o = overlay("exitPrompt");
  // Input measures y from the bottom of the 480 high screen, so 480 - 60 is 60 from the top in GUI
  // terms.
  input.tap(110, 480 - 60);
  h.step();
  EXPECT_EQ(o.seen, (std::vector<std::string>{"layout", "repaint"})) << "not followed unless asked";
  o.seen.clear();
  gui->setFollowInput(true);
  int clicks = 0;
  std::vector<qv::Vec2> at;
  o.body = [&] {
    // Layout and repaint are left out, so the list holds mouse positions alone, already measured
    // from the top.
    if (Gui::currentEvent().isMouse()) at.push_back(Gui::mousePosition());
    clicks += Gui::button({100, 50, 120, 60}, "yesBtn") ? 1 : 0;
  };
  input.pointerDown(110, 480 - 60);
  h.step();
  input.pointerMove(150, 480 - 70);
  input.pointerUp(150, 480 - 70);
  h.step();
  EXPECT_EQ(clicks, 1);
  // The move and the release happen at the same place, so (150, 70) appears twice: once for the
  // drag, once for the up.
  EXPECT_EQ(at, (std::vector<qv::Vec2>{{110, 60}, {150, 70}, {150, 70}}));
  // Two frames: the press comes in the first. In the second the move arrives as a drag because the
  // button is held, followed by the release.
  EXPECT_EQ(o.seen, (std::vector<std::string>{"layout", "repaint", "down", "layout", "repaint", "drag", "up"}));
}

TEST_F(GuiTest, AButtonTakesThePressFromLaterCode) {
  auto& first = overlay("first");
  auto& second = overlay("second");
  int firstClicks = 0, secondClicks = 0;
  std::vector<std::string> secondSaw;
  // Both buttons cover the same area. The first overlay was made first and runs first, so it gets
  // the press.
  first.body = [&] { firstClicks += Gui::button({0, 0, 100, 100}, "a") ? 1 : 0; };
  second.body = [&] {
    secondSaw.emplace_back(name(Gui::eventType()));
    secondClicks += Gui::button({0, 0, 100, 100}, "b") ? 1 : 0;
  };
  gui->click(50, 50);
  h.step();
  EXPECT_EQ(firstClicks, 1);
  EXPECT_EQ(secondClicks, 0);
  // The second component is still called for both mouse events, but sees them as "used", and its
  // button does not react to those.
  EXPECT_EQ(secondSaw, (std::vector<std::string>{"layout", "repaint", "used", "used"}));
}

TEST_F(GuiTest, DrawsCarryTintAndSkinAsGiven) {
  auto& o = overlay("logo");
  gui->addSkin({"promo", "", 20, qv::Color::black(), ""});
  o.body = [&] {
    Gui::drawTexture({0, 0, 800, 480}, "background");
    // A glow above full strength is kept for the renderer to clamp.
    Gui::setColor({1, 1, 1, 1.8f});
    Gui::setSkin(gui->loadSkin("promo"));
    (void)Gui::button({10, 10, 64, 64}, "moreGames");
    // Null goes back to the default skin, which the label's command then names.
    Gui::setSkin(nullptr);
    Gui::label({0, 0, 100, 20}, "Exit?");
  };
  auto& later = overlay("later");
  // Draws without setting a colour, to show that the tint left behind by the first overlay does
  // not reach it.
  later.body = [&] { Gui::drawTexture({1, 2, 3, 4}, "after"); };
  h.step();
  const auto& d = gui->drawCommands();
  // Three commands from the first overlay and one from the second. The bodies also ran for layout,
  // which must add none.
  ASSERT_EQ(d.size(), 4u) << "drawn on repaint only";
  EXPECT_EQ(d[0].texture, "background");
  EXPECT_EQ(d[0].tint, qv::Color::white());
  EXPECT_EQ(d[1].kind, qv::GuiDrawCommand::Kind::Button);
  EXPECT_EQ(d[1].tint.a, 1.8f);
  EXPECT_EQ(d[1].skin, "promo");
  EXPECT_EQ(d[2].text, "Exit?");
  EXPECT_EQ(d[2].skin, "default");
  EXPECT_EQ(d[2].tint.a, 1.8f) << "the colour holds for the rest of this onGUI";
  EXPECT_EQ(d[3].tint, qv::Color::white()) << "and is white again for the next component";
  EXPECT_EQ(gui->loadSkin("missing"), nullptr);
}

TEST_F(GuiTest, DragEventsOnlyWhileHeld) {
  auto& o = overlay("slider");
  std::vector<qv::Vec2> deltas;
  o.body = [&] {
    if (Gui::eventType() == GuiEventType::MouseDrag) deltas.push_back(Gui::currentEvent().delta);
  };
  gui->pointerDrag(5, 5);  // not held: moves the pointer only
  h.step();
  EXPECT_TRUE(deltas.empty());
  gui->pointerDown(10, 10);
  gui->pointerDrag(15, 30);
  gui->pointerDrag(12, 30);
  h.step();
  // Each delta is measured from the pointer's last position: (15, 30) - (10, 10) = (5, 20), then
  // (12, 30) - (15, 30) = (-3, 0). The earlier move to (5, 5) plays no part.
  EXPECT_EQ(deltas, (std::vector<qv::Vec2>{{5, 20}, {-3, 0}}));
  // A frame's last GUI event is its input: a drag is what later code remembers.
  EXPECT_EQ(gui->lastEvents().back().type, GuiEventType::MouseDrag);
  gui->pointerUp(12, 30);
  // The release has ended the hold, so this makes no drag event and "up" stays the last one seen.
  gui->pointerDrag(100, 100);
  h.step();
  EXPECT_EQ(deltas.size(), 2u);
  EXPECT_EQ(o.seen.back(), "up");
}

TEST_F(GuiTest, RectanglesAreMeasuredFromTheTopLeft) {
  auto& o = overlay("corners");
  std::vector<std::string> hits;
  h.engine().get<qv::Screen>().setSize(1000, 600);
  o.body = [&] {
    // The rectangles are built from the size read in the pass, so they follow the 1000 x 600 set
    // above.
    const qv::Vec2 s = Gui::screenSize();
    if (Gui::button({0, 0, 50, 50}, "topLeft")) hits.push_back("topLeft");
    if (Gui::button({0, s.y - 50, 50, 50}, "bottomLeft")) hits.push_back("bottomLeft");
    if (Gui::button({s.x - 50, 0, 50, 50}, "topRight")) hits.push_back("topRight");
  };
  struct Case {
    float x, y;
    const char* hit;
  };
  // With a height of 600 the bottom button covers y from 550 to 600, so 590 hits it. If y ran from
  // the bottom, the two left-hand clicks would change places.
  const Case cases[] = {{10, 10, "topLeft"}, {10, 590, "bottomLeft"}, {990, 10, "topRight"}};
  for (const Case& c : cases) {
    hits.clear();
    gui->click(c.x, c.y);
    h.step();
    EXPECT_EQ(hits, (std::vector<std::string>{c.hit})) << c.x << "," << c.y;
  }
}

}  // namespace
