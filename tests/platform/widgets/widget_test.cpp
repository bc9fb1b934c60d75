// The widget toolkit: layout, labels and sprites in shown and hidden trees,
// scroll bars under the pointer, and buttons that run named operations.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/widgets/widgets.h"
#include "support/harness.h"

namespace {

using qv::Rect;
using qv::Vec2;

// The panel logic a button is bound to.
class Panel : public qv::Behaviour<Panel> {
 public:
  static void declareOps(qv::OpBuilder<Panel>& b) {
    b.add("Clicked_Bonus_Button_Ok", &Panel::ok);
    b.add("setLevel", &Panel::setLevel);
  }
  void ok() { calls.push_back("ok " + gameObject().name()); }
  void setLevel(float v) { calls.push_back("level " + std::to_string(static_cast<int>(v))); }
  std::vector<std::string> calls;
};

// A second component on the same object answering the same name.
class Echo : public qv::Behaviour<Echo> {
 public:
  static void declareOps(qv::OpBuilder<Echo>& b) { b.add("Clicked_Bonus_Button_Ok", &Echo::ok); }
  void ok() { ++count; }
  int count = 0;
};

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.addScene("S", [](qv::Engine&) {});
    h.start("S");
    widgets = &h.engine().get<qv::WidgetSystem>();
    panelObj = &h.engine().createObject("panel");
    panel = &panelObj->addComponent<Panel>();
  }
  // A widget object, optionally under a parent, with rect (x, y, w, h).
  template <class W>
  W& make(const std::string& name, Rect r, qv::GameObject* parent = nullptr) {
    auto& o = h.engine().createObject(name);
    if (parent) o.transform().setParent(&parent->transform(), false);
    auto& w = o.addComponent<W>();
    w.rect = r;
    return w;
  }
  qv::Button& button(const std::string& name, Rect r, qv::GameObject* parent = nullptr) {
    auto& b = make<qv::Button>(name, r, parent);
    b.bind(*panel, "Clicked_Bonus_Button_Ok");
    return b;
  }
  // Press and release at pixels (origin top left), handled in the next frame.
  void press(Vec2 down, Vec2 up) {
    widgets->pointerDown(down.x, down.y);
    widgets->pointerUp(up.x, up.y);
    h.step();
  }

  qvtest::Harness h;
  qv::WidgetSystem* widgets = nullptr;
  qv::GameObject* panelObj = nullptr;
  Panel* panel = nullptr;
};

TEST_F(WidgetTest, LayoutByAnchorAndPivotInTheParentArea) {
  struct Case {
    const char* name;
    Vec2 anchor, pivot;
    Rect rect;
    Rect expect;  // on an 800 x 480 screen
  };
  const Case cases[] = {
      {"top left", {0, 0}, {0, 0}, {10, 20, 100, 50}, {10, 20, 100, 50}},
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 100, 50}, {350, 215, 100, 50}},
      {"bottom right corner", {1, 1}, {1, 1}, {-5, -5, 100, 50}, {695, 425, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& w = make<qv::Sprite>(c.name, c.rect);
    w.anchor = c.anchor;
    w.pivot = c.pivot;
    EXPECT_EQ(w.screenRect(), c.expect);
  }
  // A child is placed in its parent widget's rectangle, not the screen.
  auto& frame = make<qv::Sprite>("frame", {100, 100, 200, 100});
  auto& inner = make<qv::Label>("inner", {0, 0, 20, 10}, &frame.gameObject());
  inner.anchor = {1, 1};
  inner.pivot = {1, 1};
  EXPECT_EQ(inner.screenRect(), (Rect{280, 190, 20, 10}));
}

TEST_F(WidgetTest, LayoutFollowsTheScreenSize) {
  auto& w = make<qv::Sprite>("corner", {0, 0, 10, 10});
  w.anchor = {1, 1};
  w.pivot = {1, 1};
  h.engine().get<qv::Screen>().setSize(1280, 720);
  EXPECT_EQ(w.screenRect(), (Rect{1270, 710, 10, 10}));
  EXPECT_EQ(widgets->screenSize(), (Vec2{1280, 720}));
  widgets->setScreenSize(640, 360);  // a fixed size wins over the screen's
  EXPECT_EQ(w.screenRect(), (Rect{630, 350, 10, 10}));
}

TEST_F(WidgetTest, AReferenceSizeScalesTheLayoutWithTheScreen) {
  auto& panel = make<qv::Sprite>("panel", {0, 0, 400, 200});
  panel.anchor = panel.pivot = {0.5f, 0.5f};
  auto& ok = make<qv::Sprite>("ok", {10, 20, 100, 40}, &panel.gameObject());
  widgets->setReferenceSize({800, 480});
  widgets->setScreenSize(1600, 960);
  EXPECT_FLOAT_EQ(widgets->layoutScale(), 2);
  EXPECT_EQ(panel.screenRect(), (Rect{400, 280, 800, 400}));
  EXPECT_EQ(ok.screenRect(), (Rect{420, 320, 200, 80}));
  widgets->setScreenSize(1600, 480);  // a wide screen: the height decides
  EXPECT_FLOAT_EQ(widgets->layoutScale(), 1);
  widgets->setReferenceSize({0, 0});
  widgets->setScreenSize(1600, 960);
  EXPECT_FLOAT_EQ(widgets->layoutScale(), 1) << "pixels as given without a reference";
}

TEST_F(WidgetTest, ShowAndHideATree) {
  auto& root = make<qv::Sprite>("videoBg", {0, 0, 400, 300});
  auto& title = make<qv::Label>("title", {0, 0, 100, 20}, &root.gameObject());
  title.text = "Free coins";
  auto& ok = button("okBtn", {10, 10, 50, 20}, &root.gameObject());
  auto names = [&] {
    std::vector<std::string> out;
    for (qv::Widget* w : widgets->visibleWidgets()) out.push_back(w->gameObject().name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"videoBg", "title", "okBtn"}));

  qv::Widget::hide(root.gameObject());
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(title.visible());
  EXPECT_FALSE(ok.clickable());
  EXPECT_FALSE(ok.click()) << "a hidden button does not click";
  press({20, 15}, {20, 15});
  EXPECT_TRUE(panel->calls.empty());

  qv::Widget::show(root.gameObject());
  EXPECT_EQ(names().size(), 3u);
  EXPECT_EQ(title.text, "Free coins") << "hiding keeps the contents";
  press({20, 15}, {20, 15});
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"ok panel"}));

  // Hiding a subtree leaves its parent shown; depth decides the drawing order.
  title.gameObject().setActive(false);
  root.depth = 5;
  EXPECT_EQ(names(), (std::vector<std::string>{"okBtn", "videoBg"}));
}

TEST_F(WidgetTest, SpriteFillAmount) {
  struct Case {
    qv::FillMethod method;
    float fill;
    float stored;
    Rect shown;  // of the rectangle (100, 50, 200, 40)
  };
  const Case cases[] = {
      {qv::FillMethod::Horizontal, 0.25f, 0.25f, {100, 50, 50, 40}},
      {qv::FillMethod::Horizontal, 1.5f, 1, {100, 50, 200, 40}},
      {qv::FillMethod::Horizontal, -2, 0, {100, 50, 0, 40}},
      {qv::FillMethod::Horizontal, std::numeric_limits<float>::quiet_NaN(), 0, {100, 50, 0, 40}},
      {qv::FillMethod::Vertical, 0.25f, 0.25f, {100, 80, 200, 10}},  // fills from the bottom
      {qv::FillMethod::None, 0.25f, 0.25f, {100, 50, 200, 40}},
      {qv::FillMethod::Radial, 0.5f, 0.5f, {100, 50, 200, 40}},  // the renderer cuts the wedge
  };
  auto& s = make<qv::Sprite>("gauge", {100, 50, 200, 40});
  EXPECT_EQ(s.fillAmount(), 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    s.fillMethod = c.method;
    s.setFillAmount(c.fill);
    EXPECT_EQ(s.fillAmount(), c.stored);
    EXPECT_EQ(s.filledRect(), c.shown);
  }
}

TEST_F(WidgetTest, ScrollBarValueHandleAndDrag) {
  auto& bar = make<qv::ScrollBar>("bar", {100, 0, 20, 200});  // vertical track 200 high
  bar.setSize(0.25f);                                         // handle 50 high, travel 150
  std::vector<float> changes;
  bar.valueChanged.add(&changes, [&changes](float v) { changes.push_back(v); });

  bar.setValue(0.5f);
  bar.setValue(0.5f);  // unchanged: no event
  bar.setValue(7);     // clamped
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));
  // Bottom to top: value 1 puts the handle at the top of the screen track.
  EXPECT_EQ(bar.handleRect(), (Rect{100, 0, 20, 50}));
  bar.setValue(0);
  EXPECT_EQ(bar.handleRect(), (Rect{100, 150, 20, 50}));

  // Pressing on the track jumps the handle's centre there; dragging follows.
  widgets->pointerDown(110, 100);
  h.step();
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
  widgets->pointerMove(110, 25);
  h.step();
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  widgets->pointerMove(110, 1000);  // past the end: clamped
  h.step();
  EXPECT_EQ(bar.value(), 0.0f);
  widgets->pointerUp(110, 1000);
  widgets->pointerMove(110, 100);  // released: moves no longer drag
  h.step();
  EXPECT_EQ(bar.value(), 0.0f);

  bar.direction = qv::ScrollDirection::LeftToRight;
  bar.rect = {0, 0, 200, 20};
  EXPECT_FLOAT_EQ(bar.valueAt({25 + 75, 10}), 0.5f);
  bar.setSize(1);
  EXPECT_EQ(bar.valueAt({0, 10}), bar.value()) << "a handle that fills the track cannot move";
}

TEST_F(WidgetTest, ButtonClicksOnAReleaseInsideAfterAPressInside) {
  auto& b = button("okBtn", {100, 100, 80, 40});
  struct Case {
    const char* name;
    Vec2 down, up;
    bool clicks;
  };
  const Case cases[] = {
      {"press and release inside", {110, 110}, {170, 130}, true},
      {"on the edges", {100, 100}, {180, 140}, true},
      {"released outside", {110, 110}, {200, 110}, false},
      {"pressed outside", {90, 110}, {110, 110}, false},
      {"y is from the top", {110, 480 - 110}, {110, 480 - 110}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->calls.clear();
    press(c.down, c.up);
    EXPECT_EQ(panel->calls.size(), c.clicks ? 1u : 0u);
  }
  b.interactable = false;
  panel->calls.clear();
  press({110, 110}, {110, 110});
  EXPECT_TRUE(panel->calls.empty());
}

// On the desktop a click reaches the widgets through the Input system, whose
// origin is the bottom left; headless only the feed does.
TEST_F(WidgetTest, ThePointerOfTheInputSystemClicksWhenFollowed) {
  auto& input = h.engine().get<qv::Input>();
  button("okBtn", {100, 20, 80, 40});  // 20..60 from the top: 420..460 from the bottom
  input.tap(120, 440);
  h.step();
  EXPECT_TRUE(panel->calls.empty()) << "not followed unless asked";
  widgets->setFollowInput(true);
  input.tap(120, 440);
  h.step();
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"ok panel"}));
  input.tap(120, 40);  // the same height from the bottom misses
  h.step();
  EXPECT_EQ(panel->calls.size(), 1u);
  // Pressed by the feed, released by the pointer: one press, one click.
  widgets->pointerDown(120, 30);
  h.step();
  input.pointerUp(120, 450);
  h.step();
  EXPECT_EQ(panel->calls.size(), 2u);
}

TEST_F(WidgetTest, TopmostButtonTakesThePress) {
  auto& under = button("under", {0, 0, 100, 100});
  auto& over = make<qv::Button>("over", {50, 50, 100, 100});
  over.bind(*panel, "setLevel", 2.0f);
  over.depth = 1;
  press({75, 75}, {75, 75});
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"level 2"}));
  over.gameObject().setActive(false);
  press({75, 75}, {75, 75});
  EXPECT_EQ(panel->calls.back(), "ok panel");
  EXPECT_EQ(widgets->buttonAt({75, 75}), &under);
  // A button with an empty rectangle hits on its object's sprite.
  auto& icon = make<qv::Sprite>("icon", {300, 300, 40, 40});
  auto& bare = icon.gameObject().addComponent<qv::Button>();
  EXPECT_EQ(widgets->buttonAt({310, 310}), &bare);
}

TEST_F(WidgetTest, BindingsReachComponentsOrWholeObjects) {
  auto& echo = panelObj->addComponent<Echo>();
  auto& b = make<qv::Button>("okBtn", {0, 0, 10, 10});
  b.bind(*panel, "Clicked_Bonus_Button_Ok");     // this component only
  b.bind(*panelObj, "Clicked_Bonus_Button_Ok");  // every component of the object
  b.bind(*panel, "setLevel", 3.0f);
  ASSERT_TRUE(b.click());
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"ok panel", "ok panel", "level 3"}));
  EXPECT_EQ(echo.count, 1);

  std::vector<std::string> errors;
  auto previous = qv::setLogSink([&](qv::LogLevel l, std::string_view m) {
    if (l == qv::LogLevel::Error) errors.emplace_back(m);
  });
  auto& bad = make<qv::Button>("badBtn", {0, 0, 10, 10});
  bad.bind(*panel, "noSuchOperation");
  auto& gone = h.engine().createObject("gone");
  auto& goneComp = gone.addComponent<Panel>();
  bad.bind(goneComp, "Clicked_Bonus_Button_Ok");
  h.engine().destroy(gone);
  h.step();
  EXPECT_TRUE(bad.click()) << "a broken binding is reported, the rest still run";
  qv::setLogSink(previous);
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("noSuchOperation"), std::string::npos);
  EXPECT_NE(errors[1].find("gone"), std::string::npos);
}

TEST_F(WidgetTest, ButtonsByName) {
  auto& hiddenOne = button("okBtn", {0, 0, 10, 10});
  hiddenOne.gameObject().setActive(false);
  auto& shown = button("okBtn", {20, 0, 10, 10});
  auto& other = make<qv::Button>("videoOkyBtn1", {40, 0, 10, 10});
  other.bind(*panel, "setLevel", 1.0f);

  EXPECT_EQ(widgets->findButton("okBtn"), &shown) << "the first active one of that name";
  EXPECT_EQ(widgets->findButton("OKBTN"), nullptr) << "names are exact";
  EXPECT_TRUE(widgets->clickButton("videoOkyBtn1"));
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"level 1"}));

  std::vector<std::string> warnings;
  auto previous = qv::setLogSink([&](qv::LogLevel, std::string_view m) { warnings.emplace_back(m); });
  shown.interactable = false;
  EXPECT_FALSE(widgets->clickButton("okBtn"));
  EXPECT_FALSE(widgets->clickButton("nothing"));
  qv::setLogSink(previous);
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_EQ(panel->calls.size(), 1u);
}

TEST_F(WidgetTest, CopiedButtonsBindToTheirOwnCopy) {
  auto& tmpl = h.engine().createTemplate("row");
  auto& own = tmpl.addComponent<Panel>();
  auto& b = tmpl.addComponent<qv::Button>();
  b.rect = {0, 0, 10, 10};
  b.bind(own, "Clicked_Bonus_Button_Ok");
  b.bind(*panel, "setLevel", 4.0f);  // outside the template: kept as it is
  auto& copy = h.engine().instantiate(tmpl);
  copy.setName("row1");
  ASSERT_TRUE(copy.getComponent<qv::Button>()->click());
  EXPECT_EQ(copy.getComponent<Panel>()->calls, (std::vector<std::string>{"ok row1"}));
  EXPECT_TRUE(own.calls.empty());
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"level 4"}));
}

}  // namespace
