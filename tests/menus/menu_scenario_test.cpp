// The menu scene under the headless runner: widget clicks by name and the
// analytics list of the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "content/main_menu_scene.h"
#include "support/runner_fixture.h"

namespace {

class MenuScenarioTest : public qvtest::RunnerFixture {
 protected:
  void SetUp() override {
    options.scene = "MainMenu";
    options.seed = 11;
    hooks.content = [](qv::Engine& e) { e.scenes().add("MainMenu", buildMainMenuScene); };
  }
};

TEST_F(MenuScenarioTest, TheBonusOkButtonBanksTheOfferOnceAndTheDumpListsTheGameStart) {
  ASSERT_EQ(run("0.5 dump\n0.6 ui-click BonusOk\n1 dump\n"), qv::kExitOk) << err.str();
  auto d = dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_FALSE(d[0]["settings"].contains("TotalCoins"));
  EXPECT_TRUE(d[0]["settings"]["CurDate3"].is_string());
  const int coins = d[1]["settings"]["TotalCoins"];
  EXPECT_GE(coins, 200);
  EXPECT_LE(coins, 500);
  ASSERT_FALSE(d[1]["analytics"].empty());
  EXPECT_EQ(d[1]["analytics"][0]["name"], "game_start");

  // The same seed draws the same bonus; the closed panel cannot be clicked again.
  EXPECT_EQ(run("0.6 ui-click BonusOk\n1 ui-click BonusOk\n1.1 dump\n"), qv::kExitCommandFailed);
  EXPECT_NE(err.str().find("ui-click: no active object named 'BonusOk'"), std::string::npos) << err.str();
  ASSERT_EQ(dumps().size(), 1u);
  EXPECT_EQ(dumps()[0]["settings"]["TotalCoins"], coins);
}

}  // namespace

namespace {

TEST(MenuScenarioFileTest, TheMenuLoopScriptIsValid) {
  auto p = qv::loadScenarioScript(std::filesystem::path(QV_SOURCE_DIR) / "tests/scenarios/menus.qvs");
  EXPECT_TRUE(p.ok()) << (p.errors.empty() ? "" : p.errors[0]);
}

}  // namespace
