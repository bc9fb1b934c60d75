// One driving run: the vehicle, the spawn schedules, the heads-up display and the end of the run.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/render/text_mesh.h"

class carCamera;

class GamePlayController : public qv::Behaviour<GamePlayController> {
 public:
  static inline int collectedCoinsCounts = 0;
  static inline int distanceTravelled = 0;
  static inline bool isGameEnded = false;
  // The distance display counts from here (the single-precision value of 1104.015).
  static constexpr float kStartOffset = 1104.015f;

  std::vector<qv::Ref<qv::GameObject>> trafficCars;
  std::vector<qv::Ref<qv::GameObject>> powerPickups;
  std::vector<qv::Ref<qv::GameObject>> sideTres;
  std::vector<qv::Ref<qv::GameObject>> coinsParent;
  std::vector<qv::Ref<qv::GameObject>> playerCars;
  qv::Ref<qv::GameObject> gameEndMenu;
  qv::Ref<qv::TextMesh> coinsText;
  qv::Ref<qv::TextMesh> distanceText;
  qv::Ref<qv::TextMesh> gameOverTxt;
  qv::Ref<carCamera> camScript;
  qv::Ref<qv::GameObject> playerObj;

  static void declareOps(qv::OpBuilder<GamePlayController>& b) {
    b.add("generateTrafficCars", &GamePlayController::generateTrafficCars)
        .add("generatePowerups", &GamePlayController::generatePowerups)
        .add("generateSideTress", &GamePlayController::generateSideTress)
        .add("generateCoins", &GamePlayController::generateCoins);
  }
  void generateTrafficCars();
  void generatePowerups();
  void generateSideTress();
  void generateCoins();
  void onGameEnd(qv::Object* obj, const void* args);
  void ScoreSubmitOnGooglePlay(int total_score1, const std::string& leaderboardname);

  // Whole displayed metres for a position along the road: ties go to the even number.
  static int distanceFor(float z);

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

 private:
  [[nodiscard]] float vehicleZ() const;
  static inline qv::ProcessReset reset_{[] {
    collectedCoinsCounts = 0;
    distanceTravelled = 0;
    isGameEnded = false;
  }};
};
