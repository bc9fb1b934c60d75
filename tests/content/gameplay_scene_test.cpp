// The gameplay scenes hold everything the run looks up, wired together.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "content_fixture.h"
#include "core/sound_controller.h"
#include "menus/end_score_displayer.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture_library.h"
#include "run/car_camera.h"
#include "run/coin_control.h"
#include "run/destroyer.h"
#include "run/game_play_controller.h"
#include "run/just_one_heavy_vechile_on_scene.h"
#include "run/nitrous_indicator.h"
#include "run/player_car_control.h"
#include "run/road_generator.h"
#include "run/rock_rotate.h"
#include "run/traffic_car.h"
#include "run/ui_control.h"

namespace contenttest {
namespace {

using ::testing::ElementsAre;

// Tags are matched by part, not as a whole, because the game's tags may hold more than the word
// looked for.
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Every test gets its own engine with one of the two gameplay scenes loaded. The tests then
// inspect the objects and templates the controller refers to, without driving.
class GameplayScene : public ContentFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    h.start(GetParam());
    // Two frames, because the distance text shows the start position only from the second one.
    h.step(2);
    run = engine().findObjectOfType<GamePlayController>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use run without
    // checking it again.
    ASSERT_NE(run, nullptr);
  }
  // The templates the run draws from: every entry but the last.
  static std::vector<qv::GameObject*> drawable(const content::Templates& list) {
    std::vector<qv::GameObject*> out;
    // Written as i + 1 < size so that an empty list gives nothing; size() - 1 would wrap around at
    // zero. With three entries, 0 and 1 are taken.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) out.push_back(list[i].get());
    return out;
  }
  // Belongs to the engine, and is valid only while the scene stays loaded.
  GamePlayController* run = nullptr;
};

TEST_P(GameplayScene, LoadsAndStartsARunWithoutProblems) {
  EXPECT_EQ(engine().activeScene().name, GetParam());
  EXPECT_THAT(problems, ::testing::IsEmpty());
  ASSERT_TRUE(run->playerObj);
  EXPECT_EQ(run->playerObj->name(), "Hunter");  // a fresh process selects vehicle 0
  // The second frame shows the distance of the start position.
  EXPECT_EQ(run->coinsText->text, "0");
  EXPECT_EQ(run->distanceText->text, "0 m");
}

TEST_P(GameplayScene, TrafficHoldsRealVehiclesAtEveryDrawnPlace) {
  // The loop below reaches index 3 * 10 = 30, which needs 31 entries. The check is fatal because
  // it guards that indexing.
  ASSERT_GE(run->trafficCars.size(), 31u);
  for (const auto& t : run->trafficCars) EXPECT_TRUE(t) << "an empty traffic entry";
  int oncoming = 0, ourWay = 0, heavy = 0;
  std::set<float> speeds;
  for (int k = 1; k <= 10; ++k) {
    // Reads the indices 3, 6, 9 and so on up to 30.
    qv::GameObject* car = run->trafficCars[static_cast<std::size_t>(3 * k)].get();
    ASSERT_NE(car, nullptr);
    SCOPED_TRACE(car->name());
    EXPECT_TRUE(has(car->tag(), "trafficCar") && has(car->tag(), "traffic"));
    auto* box = car->getComponent<qv::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger());
    auto* behaviour = car->getComponent<trafficCar>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_GT(behaviour->speed, 0);
    // A set drops equal speeds, so the check at the end asks for at least four different ones
    // among the ten vehicles.
    speeds.insert(behaviour->speed);
    EXPECT_FALSE(behaviour->wheelObjs.empty());
    for (const auto& w : behaviour->wheelObjs) EXPECT_TRUE(w);
    (car->transform().forward().z < 0 ? oncoming : ourWay)++;
    if (car->getComponent<JustOneHeavyVechileOnScene>()) ++heavy;
  }
  // The player drives towards +z, so a vehicle whose forward z is negative comes the other way.
  // Both kinds must occur.
  EXPECT_GT(oncoming, 0);
  EXPECT_GT(ourWay, 0);
  // Together with the next check this allows 1 to 9 heavy vehicles: some, but not all.
  EXPECT_GT(heavy, 0);
  EXPECT_LT(heavy, 10);
  EXPECT_GT(speeds.size(), 3u);
}

TEST_P(GameplayScene, TrafficNeverOutrunsABrakingPlayer) {
  // Traffic that pulled away ahead would never leave the view behind the player
  // and so would never be removed.
  float slowestBraked = 1e9f;
  for (const auto& c : run->playerCars) {
    auto* p = c->getComponent<playerCarControl>();
    // carSpeed * turnSpeed is the forward speed, and half of it stands for braking. With vehicles
    // at 200 and 300 the minimum is 100: traffic at 99 passes, at 100 it fails.
    slowestBraked = std::min(slowestBraked, p->carSpeed * p->turnSpeed / 2);
  }
  // Goes over the whole list, including the entries the previous test does not look at closely.
  for (const auto& t : run->trafficCars) EXPECT_LT(t->getComponent<trafficCar>()->speed, slowestBraked) << t->name();
}

TEST_P(GameplayScene, CoinGroupsAndPowerUpsCarryWhatThePlayerTouches) {
  // Three entries leave two groups to draw from, since the last one is not drawn.
  ASSERT_GE(run->coinsParent.size(), 3u);
  for (qv::GameObject* g : drawable(run->coinsParent)) {
    SCOPED_TRACE(g->name());
    EXPECT_NE(g->getComponent<Destroyer>(), nullptr);
    EXPECT_NE(g->getComponent<qv::Renderer>(), nullptr);  // out of view needs something to see
    int coins = 0;
    // Only direct children are visited, so each coin has to hang right under its group.
    for (qv::Transform* c : g->transform().children()) {
      qv::GameObject& coin = c->gameObject();
      EXPECT_TRUE(has(coin.tag(), "coin"));
      auto* box = coin.getComponent<qv::BoxCollider>();
      ASSERT_NE(box, nullptr);
      // A trigger, unlike the boxes of traffic and player vehicles: coins are collected, not
      // crashed into.
      EXPECT_TRUE(box->isTrigger());
      EXPECT_NE(coin.getComponent<coinControl>(), nullptr);
      ++coins;
    }
    EXPECT_GE(coins, 3);
  }
  std::vector<std::string> names;
  for (qv::GameObject* p : drawable(run->powerPickups)) {
    names.push_back(p->name());
    // The height of this box decides whether the vehicle reaches it. At 6 the lower edge is 5 - 3
    // = 2 and passes; at 5 it is exactly 2.5 and fails.
    auto* box = p->getComponent<qv::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_NE(p->getComponent<Destroyer>(), nullptr);
    // At the spawn height of 5 the box must reach down to the vehicle's roof.
    EXPECT_LT(5 - box->size().y / 2, 2.5f);
  }
  // The order counts too: the first entry is the magnet, the second fills the nitrous gauge.
  EXPECT_THAT(names, ElementsAre("Magnet", "InstantNitrous"));
}

TEST_P(GameplayScene, ScenerySelfRemovesAndTurns) {
  // Two entries are the least that leave one to draw.
  ASSERT_GE(run->sideTres.size(), 2u);
  for (qv::GameObject* s : drawable(run->sideTres)) {
    EXPECT_NE(s->getComponent<Destroyer>(), nullptr) << s->name();
    EXPECT_NE(s->getComponent<rockRotate>(), nullptr) << s->name();
    EXPECT_NE(s->getComponent<qv::Renderer>(), nullptr) << s->name();
  }
}

TEST_P(GameplayScene, PlayerVehiclesInShopOrderAreComplete) {
  // The selected vehicle's number runs from 0 to 5 along this list, so both its size and its order
  // are fixed.
  ASSERT_EQ(run->playerCars.size(), 6u);
  std::vector<std::string> names;
  // Starting from zero also requires the first vehicle to have a positive speed.
  float lastSpeed = 0;
  for (const auto& ref : run->playerCars) {
    qv::GameObject* car = ref.get();
    ASSERT_NE(car, nullptr);
    SCOPED_TRACE(car->name());
    names.push_back(car->name());
    EXPECT_TRUE(has(car->tag(), "Player"));
    // All vehicles share one exact start position.
    EXPECT_EQ(car->transform().position().z, -1104.015f);
    EXPECT_NE(car->getComponent<qv::Rigidbody>(), nullptr);
    auto* box = car->getComponent<qv::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger());
    auto* p = car->getComponent<playerCarControl>();
    ASSERT_NE(p, nullptr);
    EXPECT_GT(p->carSpeed * p->turnSpeed, lastSpeed);  // each step up the shop is faster
    lastSpeed = p->carSpeed * p->turnSpeed;
    // Fatal, because both limits are read by index next. The bounds are 27 + 2.5 = 29.5 to each
    // side: limits of -30 and 30 pass, -29 and 29 do not.
    ASSERT_EQ(p->limits.size(), 2u);
    EXPECT_LT(p->limits[0], -27.0f - 2.5f);  // room to pass traffic at the road's edge
    EXPECT_GT(p->limits[1], 27.0f + 2.5f);
    EXPECT_TRUE(p->carBody);
    EXPECT_EQ(p->wheelObjs.size(), 4u);
    for (const auto& w : p->wheelObjs) EXPECT_TRUE(w);
    qv::GameObject* effect = nullptr;
    // The flame is hidden until nitrous burns and engine().find passes over hidden objects, so the
    // vehicle's own tree is walked instead.
    car->walk([&](qv::GameObject& g) {
      if (has(g.name(), "Effect")) effect = &g;
    });
    ASSERT_NE(effect, nullptr);
    EXPECT_GE(effect->getComponentsInChildren<qv::ParticleSystem>(true).size(), 2u);  // twin flames and more
  }
  EXPECT_THAT(names, ElementsAre("Hunter", "Eagle", "Racer", "Racer-X", "F1-Car", "Truck"));
}

TEST_P(GameplayScene, ScreenAndControlsAreWired) {
  auto* ui = engine().findObjectOfType<UIControl>();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->UICamera && ui->pauseMenu && ui->coinIngameCointainer && ui->distanceInGameContainer &&
              ui->pauseButton && ui->NitrousUiParent && ui->TutParent);
  EXPECT_FALSE(ui->pauseMenu->activeSelf());
  std::vector<std::string> buttons;
  // An unset entry becomes "<empty>" and shows up in the comparison below instead of crashing the
  // test.
  for (const auto& r : ui->buttonRenders) buttons.push_back(r ? r->gameObject().name() : "<empty>");
  // "mainmenu" comes twice because the end panel and the pause menu each have such a button.
  EXPECT_THAT(buttons, ElementsAre("PlayAgain", "mainmenu", "fShare", "resume", "mainmenu"));
  EXPECT_EQ(ui->pauseButton->name(), "pauseIngame");
  EXPECT_EQ(ui->pauseButtonRenderer->gameObject().name(), "pauseIngame");
  EXPECT_EQ(ui->brakeRenderer->gameObject().name(), "BrakeButton");
  EXPECT_EQ(ui->nitrousButtonRenderer->gameObject().name(), "NitrousButton");
  auto& lib = engine().get<qv::TextureLibrary>();
  // Every button type has a pair of texture names. Names are plain strings, so a misspelt one is
  // noticed only by asking the library.
  for (const auto* list : {&ui->buttonTex, &ui->pauseButtonTex, &ui->brakeButtonTex, &ui->nitrousButton}) {
    ASSERT_EQ(list->size(), 2u);
    for (const auto& t : *list) EXPECT_TRUE(lib.has(t)) << t;
  }

  auto* gauge = NitrousIndicator::Static.get();
  ASSERT_NE(gauge, nullptr);
  EXPECT_TRUE(gauge->progress);
  EXPECT_TRUE(gauge->barScaler);
  EXPECT_GT(gauge->nitrousDecrementSpeed, 0);

  ASSERT_TRUE(run->gameEndMenu);
  // Present but switched off from the start; the crash shows it.
  EXPECT_FALSE(run->gameEndMenu->activeSelf());
  auto* end = run->gameEndMenu->getComponent<EndScoreDisplayer>();
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(end->coinsText && end->distancetext);
  EXPECT_EQ(end->playAgainButton->name(), "PlayAgain");
  EXPECT_EQ(end->mainMenuButton->name(), "mainmenu");
  EXPECT_GE(end->originalPositions.size(), 2u);
  EXPECT_TRUE(run->coinsText && run->distanceText && run->gameOverTxt);
}

TEST_P(GameplayScene, CamerasSplitTheWorldFromTheButtons) {
  qv::Camera* main = qv::Camera::main();
  ASSERT_NE(main, nullptr);
  // Fatal, as the offset is read below. The camera trails the vehicle, so offset.z is negative and
  // subtracting it adds distance: at -20 the far plane must lie beyond 1340.
  ASSERT_TRUE(run->camScript);
  EXPECT_EQ(&run->camScript->gameObject(), &main->gameObject());
  // The script's stored transform must be that of the main camera, or it would move something
  // else.
  EXPECT_EQ(run->camScript->thisTransform.get(), &main->transform());
  // Scenery spawns up to 1320 ahead of the vehicle and the camera trails it.
  EXPECT_GT(main->farClipPlane, 1320.0f - run->camScript->offset.z);
  auto* ui = engine().findObjectOfType<UIControl>();
  // The greater depth puts the buttons over the world. The layer checks that follow make sure
  // neither camera also draws what belongs to the other.
  EXPECT_GT(ui->UICamera->depth, main->depth);
  EXPECT_FALSE(main->seesLayer(ui->pauseButton->layer()));
  EXPECT_TRUE(ui->UICamera->seesLayer(ui->pauseButton->layer()));
  EXPECT_FALSE(ui->UICamera->seesLayer(run->playerObj->layer()));
}

TEST_P(GameplayScene, SoundControllerHasEveryClipAndSource) {
  auto* sound = SoundController::Static.get();
  ASSERT_NE(sound, nullptr);
  for (const auto* clip :
       {&sound->Slider, &sound->clickSound, &sound->CarCrashSound, &sound->coinHitSound, &sound->pickUpSound}) {
    ASSERT_TRUE(*clip);
    // A clip that exists but holds next to no sound is refused as well.
    EXPECT_GT((*clip)->duration(), 0.02f);
  }
  ASSERT_GE(sound->audioSources.size(), 2u);
  for (const auto& s : sound->audioSources) EXPECT_TRUE(s);
  EXPECT_NE(sound->gameObject().getComponent<qv::AudioSource>(), nullptr);  // the coin's source
  ASSERT_TRUE(sound->boostAudioControl);
  // It has to loop, since the boost can be held for longer than the clip lasts.
  EXPECT_TRUE(sound->boostAudioControl->clip && sound->boostAudioControl->loop);
  // Switched off until the nitrous button is pressed.
  EXPECT_FALSE(sound->boostAudioControl->enabled());
  ASSERT_TRUE(sound->BgSoundsObj);
  EXPECT_TRUE(sound->BgSoundsObj->activeSelf());  // gameplay scenes keep their background sound
  EXPECT_TRUE(sound->BgSoundsObj->getComponent<qv::AudioSource>()->isPlaying());
}

TEST_P(GameplayScene, RoadBlocksLieEndToEndAndPointAtEachOther) {
  std::vector<RoadGenerator*> blocks;
  engine().forEachObject([&](qv::GameObject& o) {
    if (auto* r = o.getComponent<RoadGenerator>()) blocks.push_back(r);
  });
  // Fatal, since the two blocks are then read by index.
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]->otherRoadBlock.get(), &blocks[1]->gameObject());
  EXPECT_EQ(blocks[1]->otherRoadBlock.get(), &blocks[0]->gameObject());
  // The difference is signed, so the block visited first must be the rear one. Floats near 2783
  // lie about 0.00024 apart, which the tolerance leaves room for.
  EXPECT_NEAR(blocks[1]->transform().position().z - blocks[0]->transform().position().z, 2782.907f, 1e-3f);
  for (auto* b : blocks) {
    auto* box = b->gameObject().getComponent<qv::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The vehicle has to drive through this box; reaching it is what sends the other block ahead.
    EXPECT_TRUE(box->isTrigger());
  }
}

TEST_P(GameplayScene, EveryTextureARendererNamesIsDrawn) {
  auto& lib = engine().get<qv::TextureLibrary>();
  // Holds "object:texture" pairs. Walking from every object meets children more than once, and the
  // set merges those repeats.
  std::set<std::string> missing;
  auto check = [&](qv::GameObject& root) {
    root.walk([&](qv::GameObject& g) {
      // Goes through each renderer, each of its materials and each texture slot. An empty name
      // means no texture and is skipped.
      for (auto* r : g.getComponents<qv::Renderer>())
        for (std::size_t i = 0; i < r->materialCount(); ++i)
          for (const auto& [prop, name] : r->materialAt(i)->textures())
            if (!name.empty() && !lib.has(name)) missing.insert(g.name() + ":" + name);
    });
  };
  engine().forEachObject(check);
  // The templates are walked through their lists too, so a vehicle or coin that has not spawned
  // yet is covered.
  for (const auto* list : {&run->trafficCars, &run->coinsParent, &run->powerPickups, &run->sideTres, &run->playerCars})
    for (const auto& t : *list) check(*t.get());
  EXPECT_THAT(missing, ::testing::IsEmpty());
  // The opposite direction: every name the content declares must exist, even if no renderer uses
  // it now.
  for (const auto& name : content::tex::all()) EXPECT_TRUE(lib.has(name)) << name;
}

// Runs every test above once for each scene.
INSTANTIATE_TEST_SUITE_P(BothLevels, GameplayScene, ::testing::Values("highWayGameplay", "cityGameplay"));

// Uses the plain fixture, because it starts from the first scene and not from a gameplay scene.
TEST_F(ContentFixture, SceneListIsInBuildOrderAndStartUpHandsOverToTheMenuOnceConsentIsGiven) {
  auto& scenes = engine().scenes();
  ASSERT_EQ(scenes.size(), 4);
  EXPECT_EQ(scenes.name(1), "MainMenu");
  EXPECT_EQ(scenes.name(2), "highWayGameplay");
  EXPECT_EQ(scenes.name(3), "cityGameplay");
  // The lookup accepts a lower-case first letter: "mainMenu" still finds "MainMenu" at 1.
  EXPECT_EQ(scenes.resolve("mainMenu"), 1);
  // Must be stored before the start, or the start-up scene would not hand over within the two
  // frames below.
  qv::service<qv::SettingsStore>().setInt("PrivacyPolicyAccepted", 1);
  h.start(scenes.name(0));
  h.step(2);
  EXPECT_EQ(engine().activeScene().name, "MainMenu");
  EXPECT_THAT(problems, ::testing::IsEmpty());
}

}  // namespace
}  // namespace contenttest
