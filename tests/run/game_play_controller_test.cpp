// The run controller: distance, heads-up texts, spawn schedules and places, and the end of a run.
#include "run/game_play_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menus/car_selection.h"
#include "platform/render/text_mesh.h"
#include "run/coin_control.h"
#include "run_fixture.h"

namespace qvtest {
namespace {

using qv::Vec3;

struct DistanceCase {
  float past;  // world units beyond the start constant
  int metres;
};

// A metre is ten world units, and exact halves go to the even neighbour: 15 units past the start
// are 1.5 and give 2, 25 are 2.5 and also give 2, 35 are 3.5 and give 4. Rounding halves away from
// zero would turn 5 into 1 and 25 into 3.
TEST(DistanceFor, RoundsHalfMetresToEvenFromTheStartConstant) {
  // This is the value 1104.015 takes once stored as a float, so an exact comparison is right here.
  EXPECT_EQ(GamePlayController::kStartOffset, 1104.0150146484375f);
  const DistanceCase cases[] = {{0, 0},  {4, 0},  {5, 0},  {6, 1},    {15, 2},     {25, 2},
                                {35, 4}, {10, 1}, {-5, 0}, {-15, -2}, {1000, 100}, {2782.907f, 278}};
  for (const DistanceCase& c : cases) {
    // Exactly representable: the constant and the values near it share one exponent.
    float z = c.past - 1104.015f;
    EXPECT_EQ(GamePlayController::distanceFor(z), c.metres) << "past " << c.past;
  }
  EXPECT_EQ(GamePlayController::distanceFor(-1104.015f), 0);
  // World zero lies 1104.015 units past the start: 110.4 metres, rounded to 110.
  EXPECT_EQ(GamePlayController::distanceFor(0), 110);
}

// Builds a scene around one controller with run(), then reads the result back through the live
// objects, the texts and the recorded host calls. Tests may set the game's static fields before
// run() to act as leftovers of an earlier run.
class ControllerTest : public RunTest {
 protected:
  // Template names for the controller's four spawn lists. A list's position matters as well as its
  // names: a draw picks an index, and the last entry of a longer pickup, scenery or coin list must
  // not come up. The NeverDrawn names sit there so that a wrong upper bound shows as an unexpected
  // copy.
  struct Lists {
    std::vector<std::string> traffic;  // by position; "" leaves an empty entry
    std::vector<std::string> powerups{"Magnet", "InstantNitrous", "NeverDrawnPickup"};
    std::vector<std::string> scenery{"Tree", "Rock", "NeverDrawnScenery"};
    std::vector<std::string> coins{"CoinLine", "CoinArc", "NeverDrawnCoins"};
  };

  // Positions 0 to 30, where 3, 6, ... 30 get a name of their own, ten in all. The rest, position
  // 0 included, share the name Unused, so one search for that name finds a draw from a wrong
  // position.
  static Lists standardLists() {
    Lists l;
    for (int i = 0; i < 31; ++i) l.traffic.push_back(i % 3 == 0 && i > 0 ? "Traffic" + std::to_string(i) : "Unused");
    return l;
  }

  // A controller with plain templates (no behaviours), a vehicle template at `start`,
  // the three texts and an inactive end menu.
  void run(const std::string& scene = "highWayGameplay", Lists lists = standardLists(),
           Vec3 start = {0, 0, -1104.015f}) {
    // The lists and the start are captured by value, so the builder does not depend on run()'s
    // parameters after run() has returned. The captured this lets it set gpc and menu to the
    // objects of the scene it builds.
    load(
        [this, lists, start](qv::Engine& e) {
          mainCamera(e);
          gauge(e);
          qv::GameObject& o = e.createObject("GamePlayController");
          gpc = &o.addComponent<GamePlayController>();
          auto plain = [&](const std::string& name) -> qv::Ref<qv::GameObject> {
            // An empty name becomes an empty reference but still takes its place in the list, so
            // the positions after it do not shift.
            if (name.empty()) return {};
            qv::GameObject& t = e.createTemplate(name);
            // A turn other than zero lets the tests see whether a copy keeps its template's
            // rotation.
            t.transform().setEulerAngles({0, 180, 0});
            return &t;
          };
          for (auto& n : lists.traffic) gpc->trafficCars.push_back(plain(n));
          for (auto& n : lists.powerups) gpc->powerPickups.push_back(plain(n));
          for (auto& n : lists.scenery) gpc->sideTres.push_back(plain(n));
          for (auto& n : lists.coins) gpc->coinsParent.push_back(plain(n));
          // Two vehicles with different names, so that a test can tell which one carIndex
          // selected.
          for (int i = 0; i < 2; ++i) {
            qv::GameObject& v = vehicle(e, {.position = start}, true);
            v.setName("Car" + std::to_string(i));
            gpc->playerCars.push_back(&v);
          }
          menu = &e.createObject("GameEndMenu");
          // The menu has to start inactive: when it is already open as the run ends, the score is
          // not submitted.
          menu->setActive(false);
          gpc->gameEndMenu = menu;
          auto text = [&](const char* name) -> qv::TextMesh& {
            return e.createObject(name).addComponent<qv::TextMesh>();
          };
          gpc->coinsText = &text("coinsText");
          gpc->distanceText = &text("distanceText");
          gpc->gameOverTxt = &text("gameOverTxt");
        },
        scene);
  }

  // Live copies whose name starts with `prefix`.
  std::vector<qv::GameObject*> spawned(const std::string& prefix) {
    // Copies carry the name of their template, so the templates themselves have to be left out.
    // Searching backwards from position 0 can match at the very start of the name and nowhere
    // else.
    std::vector<qv::GameObject*> out;
    engine().forEachObject([&](qv::GameObject& o) {
      if (!o.isTemplate() && o.name().rfind(prefix, 0) == 0) out.push_back(&o);
    });
    return out;
  }
  // Adds up one search per prefix, so an object that matches two of the prefixes would count
  // twice.
  std::size_t countAll(std::initializer_list<const char*> prefixes) {
    std::size_t n = 0;
    for (const char* p : prefixes) n += spawned(p).size();
    return n;
  }

  std::string text(const qv::Ref<qv::TextMesh>& t) { return t->text; }
  std::vector<qv::HostCall> submissions() {
    std::vector<qv::HostCall> out;
    for (auto& c : host->calls())
      if (c.method == "submitScoreOnGBoard") out.push_back(c);
    return out;
  }

  // Non-owning, and null until run() has built the scene.
  GamePlayController* gpc = nullptr;
  qv::GameObject* menu = nullptr;
};

TEST_F(ControllerTest, CreatesTheSelectedVehicleAndPointsTheCameraAtIt) {
  carSelection::carIndex = 1;
  run();
  steps();
  ASSERT_TRUE(gpc->playerObj);
  EXPECT_EQ(gpc->playerObj->name(), "Car1");
  // The vehicle has already moved when the first step is over, so the tolerance is that step's
  // travel, 100 units per second for 0.02 s, plus a little for float rounding.
  EXPECT_NEAR(gpc->playerObj->transform().position().z, -1104.015f, 100 * 0.02f + 1e-3f) << "one step driven";
  ASSERT_TRUE(gpc->camScript);
  EXPECT_EQ(gpc->camScript->targetTrans.get(), &gpc->playerObj->transform());
}

// The controller writes the texts before it measures the new distance, so the display runs one
// frame behind. The first frame shows the leftover 345 while the field already holds 200; the
// second frame shows 200.
TEST_F(ControllerTest, HeadsUpShowsTheDistanceOfTheLastFrame) {
  GamePlayController::collectedCoinsCounts = 12;
  GamePlayController::distanceTravelled = 345;                // the last run's
  run("highWayGameplay", standardLists(), {0, 0, 895.985f});  // 2000 units past the constant
  // Loading the scene leaves the coin count alone; the zero appears with the first frame.
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 12) << "the count is cleared before the first frame";
  steps();
  EXPECT_EQ(text(gpc->coinsText), "0");
  EXPECT_EQ(text(gpc->distanceText), "345 m");
  EXPECT_EQ(GamePlayController::distanceTravelled, 200);
  steps();
  EXPECT_EQ(text(gpc->distanceText), "200 m");
  EXPECT_EQ(text(gpc->gameOverTxt), "");
}

TEST_F(ControllerTest, AfterTheEndFlagTheTextsGiveWayToGameOver) {
  run();
  steps(50);
  int held = GamePlayController::distanceTravelled;
  EXPECT_GT(held, 0);
  // Just the flag is set and the event is not raised, so the controller stays enabled and its
  // frames go on to swap the texts and hold the distance.
  GamePlayController::isGameEnded = true;
  steps(10);
  EXPECT_EQ(text(gpc->coinsText), "");
  EXPECT_EQ(text(gpc->distanceText), "");
  EXPECT_EQ(text(gpc->gameOverTxt), "GAME OVER :(");
  EXPECT_EQ(GamePlayController::distanceTravelled, held);
}

TEST_F(ControllerTest, TrafficComesFromEveryThirdTemplateAheadOfTheVehicle) {
  run();
  steps();
  const float z = gpc->playerObj->transform().position().z;
  std::set<std::string> names;
  std::set<int> offsets;
  float minX = 0, maxX = 0;
  // Calling the generator directly lets no game time pass: the vehicle stays at z and no schedule
  // adds a car, which makes the exact count of 600 possible.
  for (int i = 0; i < 600; ++i) gpc->generateTrafficCars();
  auto cars = spawned("Traffic");
  ASSERT_EQ(cars.size(), 600u);
  EXPECT_TRUE(spawned("Unused").empty());
  for (qv::GameObject* c : cars) {
    names.insert(c->name());
    Vec3 p = c->transform().position();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    EXPECT_EQ(p.y, 0);
    // Rounded to whole units because subtracting two float positions leaves a small error.
    offsets.insert(static_cast<int>(std::lround(p.z - z)));
    EXPECT_NEAR(c->transform().eulerAngles().y, 180, 1e-3f) << "copies keep the template's turn";
  }
  EXPECT_EQ(names.size(), 10u);
  // Nine distances in steps of ten; 400 and 500 are not among them.
  EXPECT_EQ(offsets, (std::set<int>{410, 420, 430, 440, 450, 460, 470, 480, 490}));
  EXPECT_GE(minX, -27.0f);
  EXPECT_LE(maxX, 27.0f);
  // Staying inside the limits is not enough: the cars must also spread over nearly the full width
  // on both sides.
  EXPECT_LT(minX, -20.0f);
  EXPECT_GT(maxX, 20.0f);
}

TEST_F(ControllerTest, ATrafficListWithoutTheUsedPositionsSpawnsNothing) {
  Lists l = standardLists();
  // Positions 12 to 30 no longer exist and 6 is empty. A draw that lands on any of them must pass
  // without a copy and without a crash, leaving 3 and 9 as the names that can appear.
  l.traffic.resize(10);  // positions 3, 6 and 9 only
  l.traffic[6] = "";     // an empty entry
  run("highWayGameplay", l);
  steps();
  for (int i = 0; i < 200; ++i) gpc->generateTrafficCars();
  std::set<std::string> names;
  for (auto* c : spawned("Traffic")) names.insert(c->name());
  EXPECT_EQ(names, (std::set<std::string>{"Traffic3", "Traffic9"}));
}

struct IndexCase {
  const char* name;
  std::vector<std::string> list;
  std::set<std::string> drawn;
};
// GoogleTest finds this function by argument type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class TemplateDraw : public ControllerTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(TemplateDraw, TheLastEntryIsNeverDrawnUnlessItIsTheOnlyOne) {
  const IndexCase& c = GetParam();
  Lists l = standardLists();
  // One list serves all three generators, so the same rule is checked for each of them in a single
  // run.
  l.powerups = l.coins = l.scenery = c.list;
  run("highWayGameplay", l);
  steps();
  // Copies made by the schedules before the loop would spoil the exact total below, so they are
  // renamed out of the prefix that is counted.
  engine().forEachObject([](qv::GameObject& o) {
    if (!o.isTemplate() && o.name().rfind("P", 0) == 0) o.setName("FirstFrame");
  });
  for (int i = 0; i < 200; ++i) {
    gpc->generatePowerups();
    gpc->generateCoins();
    gpc->generateSideTress();
  }
  std::map<std::string, int> seen;
  engine().forEachObject([&](qv::GameObject& o) {
    if (!o.isTemplate() && o.name().rfind("P", 0) == 0) ++seen[o.name()];
  });
  std::set<std::string> names;
  for (auto& [n, k] : seen) names.insert(n);
  EXPECT_EQ(names, c.drawn);
  int total = 0;
  for (auto& [n, k] : seen) total += k;
  // Each round makes one pickup, one coin group and four pieces of scenery: 200 times 6 is 1200. A
  // draw that came up empty would lower the total.
  EXPECT_EQ(total, 200 * (1 + 1 + 4));
}

INSTANTIATE_TEST_SUITE_P(Table, TemplateDraw,
                         ::testing::Values(IndexCase{"Three", {"P0", "P1", "P2"}, {"P0", "P1"}},
                                           IndexCase{"Two", {"P0", "P1"}, {"P0"}}, IndexCase{"One", {"P0"}, {"P0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, PickupsCoinsAndSceneryTakeTheirPlaces) {
  run();
  steps();
  const float z = gpc->playerObj->transform().position().z;
  for (int i = 0; i < 300; ++i) {
    gpc->generatePowerups();
    gpc->generateCoins();
  }
  std::set<int> xs, dz;
  std::vector<qv::GameObject*> pickups = spawned("Magnet");
  for (auto* o : spawned("InstantNitrous")) pickups.push_back(o);
  EXPECT_EQ(pickups.size(), 300u);
  for (auto* o : pickups) {
    Vec3 p = o->transform().position();
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(p.x, std::round(p.x));
    xs.insert(static_cast<int>(p.x));
    dz.insert(static_cast<int>(std::lround(p.z - z)));
  }
  // Whole numbers from -10 to 9, twenty places with the upper end left out, so the range is not
  // symmetric about the road's centre.
  EXPECT_EQ(*xs.begin(), -10);
  EXPECT_EQ(*xs.rbegin(), 9);
  EXPECT_EQ(dz, (std::set<int>{410, 420, 430, 440, 450, 460, 470, 480, 490}));

  std::set<int> coinX;
  for (const char* n : {"CoinLine", "CoinArc"})
    for (auto* o : spawned(n)) {
      Vec3 p = o->transform().position();
      EXPECT_EQ(p.y, 3);
      EXPECT_NEAR(p.z, z + 180, 1e-3f);
      coinX.insert(static_cast<int>(p.x));
    }
  // Again twenty whole places, here from -14 to 5.
  EXPECT_EQ(coinX.size(), 20u);
  EXPECT_EQ(*coinX.begin(), -14);
  EXPECT_EQ(*coinX.rbegin(), 5);

  // Scenery: four per call, in this order of places.
  const struct {
    int lo, hi;
    float dz;
  } places[] = {{-80, -61, 780}, {-90, -61, 1230}, {60, 79, 820}, {60, 89, 1320}};
  for (int call = 0; call < 200; ++call) {
    // The count taken before the call marks where the new objects begin. This relies on
    // forEachObject visiting objects in the order they were created, so that the last four match
    // the four rows of places.
    std::size_t before = countAll({"Tree", "Rock"});
    gpc->generateSideTress();
    std::vector<qv::GameObject*> fresh;
    engine().forEachObject([&](qv::GameObject& o) {
      if (!o.isTemplate() && (o.name() == "Tree" || o.name() == "Rock")) fresh.push_back(&o);
    });
    ASSERT_EQ(fresh.size(), before + 4);
    for (int k = 0; k < 4; ++k) {
      Vec3 p = fresh[before + static_cast<std::size_t>(k)]->transform().position();
      EXPECT_GE(p.x, places[k].lo);
      EXPECT_LE(p.x, places[k].hi);
      EXPECT_NEAR(p.z, z + places[k].dz, 1e-3f);
      EXPECT_EQ(p.y, 0);
      // The template's 180 plus a multiple of 10 degrees.
      float yaw = fresh[before + static_cast<std::size_t>(k)]->transform().eulerAngles().y;
      // The small shift keeps a yaw just under a multiple of ten from failing: 189.9999 becomes
      // 190.0009, whose remainder is 0.0009 instead of 9.9999.
      EXPECT_NEAR(std::fmod(yaw + 0.001f, 10.0f), 0.001f, 0.01f) << yaw;
    }
  }
}

TEST_F(ControllerTest, SchedulesSpawnAtTheirTimesAndStandStillWhilePaused) {
  run();
  // Stops between due times, 0.1 s before the traffic due at 10 s, so small timing errors cannot
  // change the counts.
  steps(495);  // 9.9 s
  // Traffic: 1, 2.5, 4, 5.5, 7, 8.5 and 2, 3, ..., 9. Coins: 0, 2, 4, 6, 8. Scenery: 0, 3, 6, 9.
  // (Each 0.02 s later: the schedules start in the first frame.)
  EXPECT_EQ(spawned("Traffic").size(), 6u + 8u);
  EXPECT_EQ(countAll({"CoinLine", "CoinArc"}), 5u);
  EXPECT_EQ(countAll({"Tree", "Rock"}), 4u * 4u);
  EXPECT_EQ(countAll({"Magnet", "InstantNitrous"}), 0u);
  steps(300);  // 15.9 s
  EXPECT_EQ(countAll({"Magnet", "InstantNitrous"}), 1u);

  std::size_t traffic = spawned("Traffic").size();
  // No frame at time scale zero may spawn anything, and the wait must not be made up for
  // afterwards: the next cars still come at their places in game time.
  engine().setTimeScale(0);
  frames(600);
  EXPECT_EQ(spawned("Traffic").size(), traffic);
  engine().setTimeScale(1);
  // The schedules began in the first frame, at 0.02 s: from 15.9 s the next traffic is
  // due at 16.02 (both schedules), then at 17.02.
  steps(8);
  EXPECT_EQ(spawned("Traffic").size(), traffic + 2);
  // Reaches 16.98 s, just short of the traffic due at 17.02; the four steps after it pass that
  // moment.
  steps(46);
  EXPECT_EQ(spawned("Traffic").size(), traffic + 2);
  steps(4);
  EXPECT_EQ(spawned("Traffic").size(), traffic + 3);
}

TEST_F(ControllerTest, TheCitySceneHasNoRoadsideScenery) {
  run("cityGameplay");
  // Eight seconds, in which the highway scene would have placed scenery at 0, 3 and 6 s, twelve
  // pieces in all.
  steps(400);
  EXPECT_EQ(countAll({"Tree", "Rock"}), 0u);
  EXPECT_GT(spawned("Traffic").size(), 0u);
  EXPECT_GT(countAll({"CoinLine", "CoinArc"}), 0u);
}

TEST_F(ControllerTest, StoresTheReferenceDistanceOnlyWhileAbsent) {
  // Stands for the last run's result. The controller stores it before the new run's first
  // measurement replaces it, hence 40 and not 0.
  GamePlayController::distanceTravelled = 40;
  run();
  steps();
  EXPECT_EQ(h.settings().getInt("TotaldistanceTravelled", -1), 40);
  h.settings().setInt("TotaldistanceTravelled", 90);
  // A second load starts another run, this time with the key present, so the 90 must stay.
  engine().loadScene("highWayGameplay");
  steps(2);
  EXPECT_EQ(h.settings().getInt("TotaldistanceTravelled", -1), 90);
}

struct SubmitCase {
  const char* name;
  int stored;  // < 0: absent before the run
  int distance;
  bool submitted;
};
void PrintTo(const SubmitCase& c, std::ostream* os) { *os << c.name; }

class BestScore : public ControllerTest, public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(BestScore, SubmittedOnlyWhenStrictlyGreaterThanTheStoredDistance) {
  const SubmitCase& c = GetParam();
  if (c.stored >= 0) h.settings().setInt("TotaldistanceTravelled", c.stored);
  run();
  steps();
  GamePlayController::isGameEnded = true;
  // Set after the last step and right before the event, so no frame can overwrite it and the
  // handler compares exactly this number.
  GamePlayController::distanceTravelled = c.distance;
  playerCarControl::gameEnded.raise(nullptr, nullptr);
  if (c.submitted)
    EXPECT_EQ(submissions(),
              (std::vector<qv::HostCall>{{"submitScoreOnGBoard", {c.distance, std::string("Best Score")}}}));
  else
    EXPECT_TRUE(submissions().empty());
  // A run that starts without the key stores 0, which is why one metre already counts as a best on
  // a fresh install while zero metres do not. Submitting a score leaves the stored value as it
  // was.
  EXPECT_EQ(h.settings().getInt("TotaldistanceTravelled", -1), c.stored >= 0 ? c.stored : 0) << "never raised";
  // The menu opens and the controller switches itself off whether or not a score was sent.
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(gpc->enabled());
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, BestScore,
                         ::testing::Values(SubmitCase{"Equal", 120, 120, false}, SubmitCase{"OneMore", 120, 121, true},
                                           SubmitCase{"Less", 120, 30, false},
                                           SubmitCase{"FreshInstallAnyMetre", -1, 1, true},
                                           SubmitCase{"FreshInstallNothingDriven", -1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, EndStopsSpawningAndHearsNoLaterCrash) {
  h.settings().setInt("TotaldistanceTravelled", 0);
  run();
  steps(100);
  GamePlayController::isGameEnded = true;
  GamePlayController::distanceTravelled = 5;
  playerCarControl::gameEnded.raise(nullptr, nullptr);
  // Counted after the event, so that everything spawned during the first two seconds is part of
  // the baseline.
  std::size_t n = spawned("Traffic").size() + countAll({"CoinLine", "CoinArc", "Tree", "Rock"});
  EXPECT_FALSE(gpc->isInvoking("generateTrafficCars"));
  // Ten more seconds, long enough for the traffic, coin and scenery schedules each to have come
  // due several times.
  steps(500);
  EXPECT_EQ(spawned("Traffic").size() + countAll({"CoinLine", "CoinArc", "Tree", "Rock"}), n);
  playerCarControl::gameEnded.raise(nullptr, nullptr);
  EXPECT_EQ(submissions().size(), 1u);
}

TEST_F(ControllerTest, AnAlreadyOpenEndMenuSkipsScoreAndAd) {
  h.settings().setInt("TotaldistanceTravelled", 0);
  run();
  steps();
  menu->setActive(true);
  GamePlayController::isGameEnded = true;
  // Well above the stored 0, so the open menu is the one thing that holds the submission back.
  GamePlayController::distanceTravelled = 500;
  playerCarControl::gameEnded.raise(nullptr, nullptr);
  EXPECT_TRUE(submissions().empty());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(gpc->enabled());
}

TEST_F(ControllerTest, WithoutAnEndMenuTheScoreIsStillSubmitted) {
  h.settings().setInt("TotaldistanceTravelled", 10);
  run();
  steps();
  // The handler must cope with an empty menu reference and still reach both the submission and the
  // switch-off.
  gpc->gameEndMenu = {};
  GamePlayController::isGameEnded = true;
  GamePlayController::distanceTravelled = 11;
  playerCarControl::gameEnded.raise(nullptr, nullptr);
  EXPECT_EQ(submissions().size(), 1u);
  EXPECT_FALSE(gpc->enabled());
}

TEST_F(ControllerTest, ARunClearsTheEndFlagAndTheMagnet) {
  GamePlayController::isGameEnded = true;
  coinControl::isONMagetPower = true;
  run();
  // Checked without a single step: both static flags outlive a scene, and loading the new one has
  // to clear them before its first frame.
  EXPECT_FALSE(GamePlayController::isGameEnded);
  EXPECT_FALSE(coinControl::isONMagetPower);
}

}  // namespace
}  // namespace qvtest
