// The engine's note follows the vehicle's speed along the road: idle when it
// stands, higher with nitrous, lower under the brake, silent once the run has
// ended or the game is paused.
#include "run/engine_sound.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/audio_system.h"
#include "run/game_play_controller.h"
#include "run/player_car_control.h"
#include "support/harness.h"

namespace {

class EngineSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::GameObject& o = h.engine().createObject("EngineSound");
    source = &o.addComponent<qv::AudioSource>();
    source->clip = std::make_shared<qv::AudioClip>("engine", 22050, std::vector<float>(22050, 0.2f));
    source->loop = true;
    note = &o.addComponent<EngineSound>();
    note->source = source;
    GamePlayController::isGameEnded = false;
    playerCarControl::isDoubleSpeed = 1;
  }
  // Drives at `speed` units per second for a second and a half.
  void drive(float speed, float multiplier = 1) {
    playerCarControl::isDoubleSpeed = multiplier;
    for (int i = 0; i < 90; ++i) {
      playerCarControl::thisPosition.z += speed * qvtest::Harness::kDelta;
      h.step();
    }
  }
  qvtest::Harness h;
  qv::AudioSource* source = nullptr;
  EngineSound* note = nullptr;
};

TEST_F(EngineSoundTest, ThePitchFollowsTheSpeed) {
  drive(0);
  const float idle = note->pitch();
  EXPECT_NEAR(idle, note->idlePitch, 0.02f);
  EXPECT_TRUE(source->isPlaying());
  drive(300);
  const float cruising = note->pitch();
  drive(150);  // braking halves the speed
  const float braking = note->pitch();
  drive(450, 1.5f);
  const float boosting = note->pitch();
  EXPECT_LT(idle, braking);
  EXPECT_LT(braking, cruising);
  EXPECT_LT(cruising, boosting);
  EXPECT_FLOAT_EQ(source->pitch, note->pitch());
  EXPECT_GT(note->level(), 0.3f);
}

TEST_F(EngineSoundTest, TheNoteDiesAwayAtTheEndOfTheRunAndWhilePaused) {
  drive(300);
  h.engine().time().timeScale = 0;
  drive(0);
  EXPECT_LT(note->level(), 0.01f);
  h.engine().time().timeScale = 1;
  drive(300);
  EXPECT_GT(note->level(), 0.3f);
  GamePlayController::isGameEnded = true;
  drive(0);
  EXPECT_LT(note->level(), 0.01f);
  GamePlayController::isGameEnded = false;
}

}  // namespace
