// What a dump shows of a run, and the stored settings across runs, through the
// real runner on small scenes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/scenario_runner.h"
#include "core/host_activity.h"
#include "menus/car_selection.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/services/sqlite_settings.h"
#include "platform/widgets/widgets.h"
#include "run/game_play_controller.h"
#include "support/runner_fixture.h"

namespace {

// Counts the program's starts in the stored settings, as the game counts its runs.
struct StartCounter : qv::Behaviour<StartCounter> {
  // A missing key reads as 0, so the first start stores 1. The second getInt runs after the write,
  // so "last" carries the new number: "run 1", then "run 2" on the next start with the same store.
  void start() override {
    auto& s = qv::service<qv::SettingsStore>();
    s.setInt("starts", s.getInt("starts", 0) + 1);
    s.setString("last", "run " + std::to_string(s.getInt("starts", 0)));
    s.setFloat("volume", 0.25f);
  }
};

// Plays a run's ending: coins, a distance, a score sent to the host.
struct RunEnd : qv::Behaviour<RunEnd> {
  void update() override {
    // One frame only, placed between the two dumps of the test that uses this: the dump at 0 sees
    // the state before the ending, the dump at 0.5 s comes after frame 5 and sees all of it.
    if (qv::engine().frame() != 3) return;
    GamePlayController::collectedCoinsCounts = 12;
    GamePlayController::distanceTravelled = 345;
    GamePlayController::isGameEnded = true;
    HostActivity::submitScoreOnGBoard(345, "Best Score");
    if (auto* t = gameObject().getComponent<qv::TextMesh>()) t->text = "GAME OVER :(";
  }
};

// Drives out of a camera's view and says when it is told.
struct Leaver : qv::Behaviour<Leaver> {
  // Static, so the test can read it after run() returns without reaching the component. Nothing
  // here clears it, so a test must set it to false before its run.
  static inline bool told = false;
  void update() override { transform().translate({0, 0, -20}, qv::Space::World); }
  void onBecameInvisible() override { told = true; }
};

class RunnerDump : public qvtest::RunnerFixture {
 protected:
  // With 0.1 s a frame, a dump at 0.2 follows two frames and a dump at 0.5 follows five.
  void SetUp() override { options.dt = 0.1; }
};

TEST_F(RunnerDump, SettingsAreStoredInTheDataFolderAndSurviveTheNextRun) {
  hooks.content = [](qv::Engine& e) {
    e.scenes().add("Boot", [](qv::Engine& en) { en.createObject("counter").addComponent<StartCounter>(); });
  };
  ASSERT_EQ(run("0.2 dump\n"), qv::kExitOk) << err.str();
  // The whole object is compared, so an extra stored key would fail too. 0.25 is exact both as
  // float and as double, which lets the volume be compared without a tolerance.
  EXPECT_EQ(dumps().at(0)["settings"], (nlohmann::json{{"starts", 1}, {"last", "run 1"}, {"volume", 0.25}}));
  EXPECT_TRUE(std::filesystem::exists(*options.dataDir / qv::SqliteSettings::kFileName));

  // The options are unchanged, so this run opens the same folder and the counter goes from 1 to 2.
  ASSERT_EQ(run("0.2 dump\n"), qv::kExitOk) << err.str();
  EXPECT_EQ(dumps().at(0)["settings"]["starts"], 2);
  EXPECT_EQ(dumps().at(0)["settings"]["last"], "run 2");

  // Another data folder is another player.
  options.dataDir = dir.path() / "other";
  ASSERT_EQ(run("0.2 dump\n"), qv::kExitOk) << err.str();
  EXPECT_EQ(dumps().at(0)["settings"]["starts"], 1);
}

TEST_F(RunnerDump, ADamagedSettingsFileIsSetAsideAndTheRunGoesOn) {
  hooks.content = [](qv::Engine& e) {
    e.scenes().add("Boot", [](qv::Engine& en) { en.createObject("counter").addComponent<StartCounter>(); });
  };
  // An ofstream creates a file but no folders, so the folder has to exist before the damaged file
  // is written.
  std::filesystem::create_directories(*options.dataDir);
  const auto db = *options.dataDir / qv::SqliteSettings::kFileName;
  // The stream is a temporary: it closes at the end of this statement, so the bytes are in the
  // file before the run opens it. They do not begin with the header of an SQLite database.
  std::ofstream(db, std::ios::binary) << std::string(4096, '\x5a');
  ASSERT_EQ(run("0.2 dump\n"), qv::kExitOk) << err.str();
  EXPECT_EQ(dumps().at(0)["settings"]["starts"], 1);
  // The damaged bytes are kept beside the fresh file, not lost.
  std::string kept;
  // rfind with position 0 tests for a prefix, so the rest of the name may vary. With no match,
  // kept stays empty and the comparison below fails.
  for (const auto& f : std::filesystem::directory_iterator(*options.dataDir))
    if (f.path().filename().string().rfind("settings.db.damaged-", 0) == 0) {
      std::ostringstream bytes;
      bytes << std::ifstream(f.path(), std::ios::binary).rdbuf();
      kept = bytes.str();
    }
  EXPECT_EQ(kept, std::string(4096, '\x5a'));
  // Proves that the replacement is a working store: had it been set aside again, the count would
  // be back at 1.
  ASSERT_EQ(run("0.2 dump\n"), qv::kExitOk) << err.str();
  EXPECT_EQ(dumps().at(0)["settings"]["starts"], 2);
}

TEST_F(RunnerDump, VisibilityRunsAsInTheDesktopGame) {
  // Traffic and scenery remove themselves when they leave the view; a runner
  // without the visibility pass would keep them for ever.
  Leaver::told = false;
  hooks.content = [](qv::Engine& e) {
    e.scenes().add("Road", [](qv::Engine& en) {
      en.createObject("cam").addComponent<qv::Camera>();
      auto& car = en.createObject("car");
      // Leaver takes 20 off z at each update, so the car goes from 20 to 0, then -20, and stands
      // at -80 after the five frames of this run.
      car.transform().setPosition({0, 0, 20});
      car.addComponent<qv::Renderer>(qv::Mesh::box());
      car.addComponent<Leaver>();
    });
  };
  ASSERT_EQ(run("0.5 dump\n"), qv::kExitOk) << err.str();
  EXPECT_TRUE(Leaver::told);
}

TEST_F(RunnerDump, ShowsStateTextsPressableObjectsAndHostCalls) {
  hooks.content = [](qv::Engine& e) {
    e.scenes().add("Road", [](qv::Engine& en) {
      // Set while the scene is built, so even the dump at 0, before any update, shows it.
      carSelection::carIndex = 4;
      auto& over = en.createObject("gameOverTxt");
      over.addComponent<qv::TextMesh>();
      // On the same object as the TextMesh, because RunEnd looks for the text on its own object.
      over.addComponent<RunEnd>();
      en.createObject("PlayAgain").addComponent<qv::BoxCollider>();
      en.createObject("okLabel").addComponent<qv::Label>().text = "OK";
      en.createObject("okButton").addComponent<qv::Button>();
      auto& hidden = en.createObject("hiddenText");
      hidden.addComponent<qv::TextMesh>().text = "never shown";
      hidden.setActive(false);
      en.createObject("scenery");  // carries nothing a script can read or press
    });
  };
  ASSERT_EQ(run("0 dump\n0.5 dump\n"), qv::kExitOk) << err.str();
  auto d = dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0]["state"]["isGameEnded"], false);
  EXPECT_EQ(d[0]["state"]["carIndex"], 4);
  // An empty text is still listed, while the inactive object's text is not. The button has no text
  // of its own and is absent.
  EXPECT_EQ(d[0]["texts"], (nlohmann::json{{"gameOverTxt", ""}, {"okLabel", "OK"}}));
  EXPECT_EQ(d[0]["host"], nlohmann::json::array());

  const auto& end = d[1];
  EXPECT_EQ(end["scene"], "Road");
  EXPECT_EQ(end["state"]["collectedCoinsCounts"], 12);
  EXPECT_EQ(end["state"]["distanceTravelled"], 345);
  EXPECT_EQ(end["state"]["isGameEnded"], true);
  EXPECT_EQ(end["texts"]["gameOverTxt"], "GAME OVER :(");
  // Arrays compare in order, and this is the order of creation. The inactive text and the bare
  // scenery object are left out.
  EXPECT_EQ(end["active"], nlohmann::json::array({"gameOverTxt", "PlayAgain", "okLabel", "okButton"}));
  EXPECT_EQ(end["host"], nlohmann::json::parse(R"([{"method":"submitScoreOnGBoard","args":[345,"Best Score"]}])"));
}

}  // namespace
