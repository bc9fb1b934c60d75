// The README's example script plays the way its comments say: bonus, menus, a
// run on the highway, a crash, play again and the pause menu.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/scenario_runner.h"
#include "support/runner_fixture.h"

namespace {

class ExampleScript : public qvtest::RunnerFixture {};

TEST_F(ExampleScript, PlaysFromTheMenuThroughACrashToThePauseMenu) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/tests/scenarios/example.qvs");
  ASSERT_TRUE(in) << "the example script is missing";
  std::stringstream text;
  text << in.rdbuf();
  options.scene = "MainMenu";
  options.seed = 7;
  ASSERT_EQ(run(text.str()), qv::kExitOk) << err.str();

  const auto d = dumps();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0]["scene"], "MainMenu");
  EXPECT_EQ(d[1]["scene"], "highWayGameplay");
  EXPECT_EQ(d[1]["state"]["isGameEnded"], false);
  EXPECT_EQ(d[2]["state"]["isGameEnded"], true);
  EXPECT_TRUE(d[2]["texts"].contains("endDistanceText"));
  EXPECT_EQ(d[3]["state"]["isGameEnded"], false);
  EXPECT_EQ(d[3]["timeScale"], 0.0);
}

}  // namespace
