// Input: edges of the frame, keys by name, the back key, tilt, and the
// scripted source.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "support/harness.h"

namespace {

// Records what update() sees each frame, which is what game code sees.
struct PointerProbe : qv::Behaviour<PointerProbe> {
  // One record per frame that had an edge; held and pos are read in that same update().
  struct Seen {
    long long frame;
    bool down, up, held;
    qv::Vec3 pos;
  };
  std::vector<Seen> seen;
  // Only frames with an edge on button 0 or Space are stored, so a button that is merely held adds
  // nothing and seen.size() counts edge frames.
  void update() override {
    auto& in = gameObject().engine().get<qv::Input>();
    if (in.getMouseButtonDown(0) || in.getMouseButtonUp(0) || in.getKeyDown("Space") || in.getKeyUp("Space"))
      seen.push_back({gameObject().engine().frame(), in.getMouseButtonDown(0), in.getMouseButtonUp(0),
                      in.getMouseButton(0), in.mousePosition()});
  }
};

class InputTest : public ::testing::Test {
 protected:
  InputTest() : in(h.engine().get<qv::Input>()) {
    // The scene callback sets probe, so it is null until the scene has been built.
    h.addScene("S", [this](qv::Engine& e) { probe = &e.createObject("probe").addComponent<PointerProbe>(); });
    h.start("S");
    h.step();
  }
  // Must stay above in: members are initialised in declaration order, and in refers to an object
  // inside this engine.
  qvtest::Harness h;
  qv::Input& in;
  PointerProbe* probe = nullptr;
};

TEST_F(InputTest, PointerEdges) {
  enum Ev { Down, Up };
  // Events are fed in order before one step, and the three flags are what that step must show.
  struct Frame {
    std::vector<Ev> events;
    bool down, up, held;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  } cases[] = {
      {"press, hold, release", {{{Down}, true, false, true}, {{}, false, false, true}, {{Up}, false, true, false}}},
      {"tap inside one frame", {{{Down, Up}, true, true, true}, {{}, false, false, false}}},
      {"release and press again in one frame",
       {{{Down}, true, false, true},
        {{Up, Down}, true, true, true},
        {{}, false, false, true},
        {{Up}, false, true, false}}},
      {"repeated down is one press",
       {{{Down}, true, false, true}, {{Down}, false, false, true}, {{Up}, false, true, false}}},
      {"stray up without a press", {{{Up}, false, false, false}}},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const Frame& f = c.frames[i];
      // Order within a frame matters: down then up ends released, while up then down ends held
      // with both edges set.
      for (Ev e : f.events) e == Down ? in.pointerDown(10, 20) : in.pointerUp(30, 40);
      h.step();
      EXPECT_EQ(in.getMouseButtonDown(0), f.down) << c.name << " frame " << i;
      EXPECT_EQ(in.getMouseButtonUp(0), f.up) << c.name << " frame " << i;
      // A tap inside one frame still reads as held for that frame and drops in the next, whereas
      // releasing an earlier press reads as not held at once.
      EXPECT_EQ(in.getMouseButton(0), f.held) << c.name << " frame " << i;
    }
    // The cases share one Input. This up lets go of anything a case left pressed, and the step
    // uses up its edge, so the next case starts from a released button.
    in.pointerUp(0, 0);
    h.step();
  }
}

TEST_F(InputTest, UpdateSeesEachEdgeInExactlyOneFrame) {
  probe->seen.clear();
  in.pointerMove(5, 6);
  in.pointerDown(100, 50);
  // The press shows in the first of these steps; the other two have no edge, so the probe stays
  // silent.
  h.step(3);
  in.pointerMove(300, 200);
  in.pointerUp(310, 210);
  h.step();
  // The frame's pointer events, in order, for the GUI pass.
  const auto& ev = in.pointerEvents();
  // Two, not four: the earlier move and press belonged to a previous frame and are already gone.
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].type, qv::PointerEventType::Move);
  EXPECT_EQ(ev[1].type, qv::PointerEventType::Up);
  EXPECT_EQ(ev[1].position, (qv::Vec2{310, 210}));
  h.step();
  EXPECT_TRUE(in.pointerEvents().empty());
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_TRUE(probe->seen[0].down);
  EXPECT_EQ(probe->seen[0].pos, (qv::Vec3{100, 50, 0}));
  EXPECT_TRUE(probe->seen[1].up);
  EXPECT_EQ(probe->seen[1].pos, (qv::Vec3{310, 210, 0}));
  // Press in frame F, quiet frames F+1 and F+2, release in F+3.
  EXPECT_EQ(probe->seen[1].frame - probe->seen[0].frame, 3);
}

TEST_F(InputTest, KeysByName) {
  in.keyDown("RightControl");
  // Fed in lower case on purpose, then queried below as Space and SPACE.
  in.keyDown("space");
  h.step();
  EXPECT_TRUE(in.getKeyDown("RightControl"));
  EXPECT_TRUE(in.getKey("Space"));
  EXPECT_TRUE(in.getKeyDown("SPACE")) << "names ignore case";
  EXPECT_FALSE(in.getKey("Up"));
  EXPECT_TRUE(in.anyKeyDown());
  h.step();
  EXPECT_FALSE(in.getKeyDown("Space"));
  EXPECT_TRUE(in.getKey("Space"));
  in.keyUp("Space");
  // A whole press in one call: both edges of P appear in the same frame below.
  in.keyPress("P");
  h.step();
  EXPECT_TRUE(in.getKeyUp("Space"));
  EXPECT_FALSE(in.getKey("Space"));
  EXPECT_TRUE(in.getKeyDown("P"));
  EXPECT_TRUE(in.getKeyUp("P"));
  EXPECT_TRUE(in.getKey("RightControl"));
  in.releaseAll();
  h.step();
  EXPECT_FALSE(in.getKey("RightControl"));
  EXPECT_FALSE(in.getKeyUp("RightControl")) << "losing focus is no release";
}

// Back, Escape and esc all resolve to one key, so a press under one name can be released under
// another.
TEST_F(InputTest, EscapeIsTheBackKey) {
  in.keyDown("Back");
  h.step();
  EXPECT_TRUE(in.getKeyDown("Escape"));
  EXPECT_TRUE(in.backKeyDown());
  in.keyUp("Escape");
  h.step();
  EXPECT_TRUE(in.backKeyUp());
  EXPECT_TRUE(in.getKeyUp("escape"));
  EXPECT_EQ(qv::Input::canonicalKey("esc"), "Escape");
  EXPECT_EQ(qv::Input::canonicalKey("rightctrl"), "RightControl");
}

TEST_F(InputTest, UnknownKeyNamesAreLoggedOnce) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local lines, so it must not outlive this test body.
  auto old = qv::setLogSink([&](qv::LogLevel, std::string_view m) { lines.emplace_back(m); });
  in.keyDown("Hyper");
  h.step();
  EXPECT_FALSE(in.getKey("Hyper"));
  EXPECT_FALSE(in.getKeyDown("Hyper"));
  EXPECT_FALSE(in.getMouseButton(7));
  // Restored before the ASSERT below, which returns from the test at once when it fails and would
  // otherwise leave the sink pointing at a dead vector.
  qv::setLogSink(old);
  // One feed and two queries of the unknown name, yet a single line; the out-of-range mouse button
  // adds none.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Hyper\""), std::string::npos);
}

TEST_F(InputTest, AccelerometerAndOtherButtons) {
  EXPECT_EQ(in.acceleration(), (qv::Vec3{0, 0, -1})) << "lying flat, face up";
  in.setAcceleration({0.3f, -0.1f, -0.9f});
  in.mouseButtonDown(1, 5, 5);
  EXPECT_EQ(in.acceleration(), (qv::Vec3{0, 0, -1})) << "applied at the input step";
  h.step();
  EXPECT_EQ(in.acceleration(), (qv::Vec3{0.3f, -0.1f, -0.9f}));
  EXPECT_TRUE(in.getMouseButtonDown(1));
  EXPECT_FALSE(in.getMouseButtonDown(0));
  // A mouse button press does not count as a touch.
  EXPECT_EQ(in.touchCount(), 0);
}

// The first finger down becomes primary and drives button 0. When it lifts, a finger still down
// does not take over: after 7 goes up, 3 stays secondary, and the newly landed 9 becomes primary.
TEST_F(InputTest, EachFingerIsItsOwnPointerAndTheFirstIsPrimary) {
  enum Kind { Down, Up, Move };
  struct Event {
    Kind kind;
    int id;
    float x;
  };
  // After each frame's events: the fingers seen ("id" + d for down, u for up,
  // * for primary), and the primary pointer's edges and x.
  struct Step {
    std::vector<Event> events;
    std::string fingers;
    bool down, up, held;
    float x;
  } steps[] = {
      {{{Down, 7, 10}}, "7d*", true, false, true, 10},
      {{{Down, 3, 50}}, "7* 3d", false, false, true, 10},
      {{{Move, 3, 60}, {Move, 7, 20}}, "7* 3", false, false, true, 20},
      {{{Down, 3, 99}}, "7* 3", false, false, true, 20},  // already down: no second press
      {{{Up, 7, 25}}, "7u* 3", false, true, false, 25},
      {{{Down, 9, 80}, {Up, 9, 81}}, "3 9du*", true, true, true, 81},  // a new primary, tapped inside one frame
      {{{Up, 5, 1}}, "3", false, false, false, 81},                    // never went down
      {{{Up, 3, 70}}, "3u", false, false, false, 81},
      {{}, "", false, false, false, 81},
  };
  // Builds the string compared with Step::fingers, such as "3 9du*" for 3 held and primary 9
  // tapped within the frame.
  auto seen = [&] {
    std::string out;
    for (const qv::Touch& t : in.touches())
      out += (out.empty() ? "" : " ") + std::to_string(t.id) + (t.down ? "d" : "") + (t.up ? "u" : "") +
             (t.primary ? "*" : "");
    return out;
  };
  // The steps form one continuous run, each starting from the fingers the previous one left down,
  // so they cannot be reordered.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    for (const Event& e : s.events) {
      if (e.kind == Down) in.touchDown(e.id, e.x, 5);
      if (e.kind == Up) in.touchUp(e.id, e.x, 5);
      if (e.kind == Move) in.touchMove(e.id, e.x, 5);
    }
    h.step();
    EXPECT_EQ(seen(), s.fingers) << "step " << i;
    EXPECT_EQ(in.getMouseButtonDown(0), s.down) << "step " << i;
    EXPECT_EQ(in.getMouseButtonUp(0), s.up) << "step " << i;
    EXPECT_EQ(in.getMouseButton(0), s.held) << "step " << i;
    // The position keeps the primary's last x once it is gone: 81 holds through the last three
    // steps, even while finger 3 lifts at 70.
    EXPECT_EQ(in.mousePosition().x, s.x) << "step " << i;
  }
  // A held mouse keeps the primary pointer; losing focus forgets every finger.
  in.pointerDown(1, 1);
  // The mouse already holds the primary role, so this finger is listed without a star.
  in.touchDown(4, 2, 2);
  h.step();
  EXPECT_EQ(seen(), "4d");
  in.releaseAll();
  h.step();
  EXPECT_EQ(seen(), "");
  EXPECT_FALSE(in.getMouseButtonUp(0));
}

TEST_F(InputTest, ScriptedSourceFeedsTheFrameItNames) {
  auto& script = h.engine().get<qv::ScriptedInput>();
  // Script frames are absolute, so they are counted from the current frame; the next step is now +
  // 1.
  const long long now = h.engine().frame();
  probe->seen.clear();
  script.tapAt(now + 2, 400, 240).pressKey(now + 4, now + 6, "Space").tiltAt(now + 1, {0.6f, 0, -0.8f});
  // 7.5 deltas falls between frames now + 7 and now + 8, so the event lands in now + 8. The half
  // step keeps rounding from moving it to a neighbouring frame.
  script.atTime(h.engine().time().unscaledTime + 7.5 * qvtest::Harness::kDelta,
                [](qv::InputSink& s) { s.pointerDown(1, 2); });
  h.step(1);
  EXPECT_EQ(in.acceleration().x, 0.6f);
  h.step(9);
  EXPECT_EQ(script.pending(), 0u);
  // The tap puts both edges in one record, the key gives one for its press and one for its
  // release, and the timed press gives the fourth.
  ASSERT_EQ(probe->seen.size(), 4u);
  EXPECT_EQ(probe->seen[0].frame, now + 2);
  EXPECT_TRUE(probe->seen[0].down && probe->seen[0].up);
  EXPECT_EQ(probe->seen[1].frame, now + 4);
  EXPECT_EQ(probe->seen[2].frame, now + 6);
  EXPECT_EQ(probe->seen[3].frame, now + 8);
  EXPECT_TRUE(probe->seen[3].down);
}

}  // namespace
