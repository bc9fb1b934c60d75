// Scene loads: what goes, what stays, the order of callbacks, and name resolution.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/engine_probe.h"
#include "support/harness.h"

namespace {

using qvtest::addProbe;
using qvtest::Journal;
using qvtest::LogCapture;
using qvtest::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts each test in Boot, two frames in and with an empty journal, so what the journal holds
// later comes from the test itself.
class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    j.skipFixed = true;
    // The order of these calls gives the build indices: Boot 0, MainMenu 1, highWayGameplay 2,
    // cityGameplay 3. The tests compare against these numbers, so a new scene belongs at the end.
    h.addScene("Boot", [&](qv::Engine& e) {
      auto& x = e.createObject("X");
      addProbe(x, j, "x");
      auto& y = e.createObject("Y");
      // The parent link is what lets a test see that children are torn down before their parents.
      y.transform().setParent(&x.transform());
      addProbe(y, j, "y");
      survivor = &e.createObject("Survivor");
      addProbe(*survivor, j, "s");
      e.dontDestroyOnLoad(*survivor);
    });
    h.addScene("MainMenu", [&](qv::Engine& e) { addProbe(e.createObject("Z"), j, "z"); });
    h.addScene("highWayGameplay", [](qv::Engine& e) { e.createObject("Road"); });
    h.addScene("cityGameplay", [](qv::Engine& e) { e.createObject("City"); });
    // The listener writes to the same journal as the probes, so its place among their callbacks
    // can be checked.
    h.engine().sceneLoaded.add(&j, [&](const qv::SceneInfo& s, qv::LoadSceneMode) { j.add("loaded " + s.name); });
    h.start("Boot");
    // After two frames the start callbacks are over, so a survivor's later entries are only its
    // updates.
    h.step(2);
    j.take();
  }
  qvtest::Harness h;
  Journal j;
  qv::GameObject* survivor = nullptr;
};

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrame) {
  qv::Ref<qv::GameObject> x(h.engine().find("X"));
  bool xAliveInLateUpdate = false;
  // This looks at X from inside the frame that asked for the load, in a callback of an object that
  // outlives it.
  h.engine().find("Survivor")->getComponent<Probe>()->hook = [&](Probe&, std::string_view w) {
    if (w == "lateUpdate" && x) xAliveInLateUpdate = true;
  };
  h.engine().loadScene("MainMenu");
  // The call only files a request; the scene changes within the next step.
  EXPECT_EQ(h.engine().activeScene().name, "Boot");
  h.step(1);
  EXPECT_TRUE(xAliveInLateUpdate);
  EXPECT_FALSE(x);
  EXPECT_EQ(h.engine().activeScene().name, "MainMenu");
  EXPECT_EQ(h.engine().activeScene().buildIndex, 1);
}

TEST_F(Scenes, NonSurvivorsGoChildrenFirstThenTheNewSceneWakesThenListenersRun) {
  h.engine().loadScene("MainMenu");
  h.step(1);
  // The step first writes the update and lateUpdate lines of x, y and s, so only the last seven
  // lines belong to the load.
  std::vector<std::string> tail(j.lines.end() - 7, j.lines.end());
  // The new object wakes only after the old ones are destroyed. Its start is missing here because
  // it comes with the next frame.
  EXPECT_THAT(tail, ElementsAre("y:onDisable", "y:onDestroy", "x:onDisable", "x:onDestroy", "z:awake", "z:onEnable",
                                "loaded MainMenu"));
  EXPECT_THAT(j.of("s"), ElementsAre("update", "lateUpdate"));  // the survivor is untouched
  EXPECT_FLOAT_EQ(h.engine().time().timeSinceLevelLoad(), 0);
  j.take();

  h.step(1);
  EXPECT_THAT(j.of("z"), ElementsAre("start", "update", "lateUpdate"));
  EXPECT_THAT(j.of("s"), ElementsAre("update", "lateUpdate"));
  // The load set the level timer to zero, so after one step it shows exactly one frame.
  EXPECT_NEAR(h.engine().time().timeSinceLevelLoad(), qvtest::Harness::kDelta, 1e-6);
  EXPECT_EQ(h.engine().find("Survivor"), survivor);
  EXPECT_EQ(h.engine().find("X"), nullptr);
  // Survivor and Z: nothing of Boot is still counted.
  EXPECT_EQ(h.engine().liveObjectCount(), 2u);
}

TEST_F(Scenes, TemplatesOfTheOldSceneGoWithIt) {
  qv::Ref<qv::GameObject> t(h.engine().createTemplate("T"));
  h.engine().loadScene("MainMenu");
  h.step(1);
  EXPECT_FALSE(t);
}

struct NameCase {
  const char* asked;
  // The position in the order in which SetUp adds the scenes.
  int index;  // -1: unknown, the running scene stays
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.asked << '"'; }

class SceneNames : public Scenes, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SceneNames, Resolve) {
  const NameCase c = GetParam();
  LogCapture log;
  h.engine().loadScene(c.asked);
  h.step(1);
  // An unknown name must leave Boot running with its objects, so X is still found.
  if (c.index < 0) {
    EXPECT_EQ(h.engine().activeScene().buildIndex, 0);
    EXPECT_NE(h.engine().find("X"), nullptr);
    EXPECT_TRUE(log.contains(c.asked));
  } else {
    EXPECT_EQ(h.engine().activeScene().buildIndex, c.index);
    EXPECT_THAT(log.lines(), IsEmpty());
  }
}

// "mainMenu" finds MainMenu although its first letter differs in case, while "MainMenuX" shows
// that a matching beginning is not enough.
INSTANTIATE_TEST_SUITE_P(All, SceneNames,
                         ::testing::Values(NameCase{"MainMenu", 1}, NameCase{"mainMenu", 1},
                                           NameCase{"highWayGameplay", 2}, NameCase{"cityGameplay", 3},
                                           NameCase{"Boot", 0}, NameCase{"Nowhere", -1}, NameCase{"", -1},
                                           NameCase{"MainMenuX", -1}));

TEST_F(Scenes, LoadByIndexAndAnUnknownIndexIsLogged) {
  LogCapture log;
  // Four scenes give the indices 0 to 3, so 7 is refused, and the valid load below shows that the
  // refusal leaves nothing behind.
  h.engine().loadScene(7);
  h.step(1);
  EXPECT_TRUE(log.contains("7"));
  EXPECT_EQ(h.engine().activeScene().buildIndex, 0);
  h.engine().loadScene(3);
  h.step(1);
  EXPECT_EQ(h.engine().activeScene().name, "cityGameplay");
}

}  // namespace
