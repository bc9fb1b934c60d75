// The run controller.
#include "run/game_play_controller.h"

#include <cmath>

#include "ads/ad_engine.h"
#include "core/host_activity.h"
#include "core/shared_state.h"
#include "platform/core/engine.h"
#include "platform/core/java_bridge.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/render/camera.h"
#include "run/car_camera.h"
#include "run/coin_control.h"
#include "run/player_car_control.h"

namespace {

// A template drawn at random from a non-empty list; the draw is made even when
// the slot it lands on is empty, so the random sequence does not depend on it.
qv::GameObject* pickTemplate(const std::vector<qv::Ref<qv::GameObject>>& list, qv::Random& rnd) {
  // Callers must turn away an empty list first, since it has no valid index; the result can still
  // be null when the slot drawn is empty.
  const int n = static_cast<int>(list.size());
  return list[static_cast<std::size_t>(rnd.range(0, n - 1))].get();
}

}  // namespace

int GamePlayController::distanceFor(float z) {
  // Ten world units make one metre. A sum of 125 gives 12.5 and rounds to 12, while 135 gives 13.5
  // and rounds to 14.
  float metres = (z + kStartOffset) / 10.0f;
  return static_cast<int>(std::nearbyint(metres));  // default rounding mode: ties to even
}

void GamePlayController::onEnable() {
  // Other components poll this flag, so it has to be lowered before a new run is played.
  isGameEnded = false;
  playerCarControl::gameEnded.bind<&GamePlayController::onGameEnd>(*this);
  // The flag is static and would otherwise carry a magnet from an earlier run over to coins
  // enabled in this one.
  coinControl::isONMagetPower = false;
}

void GamePlayController::onDisable() { playerCarControl::gameEnded.unbind<&GamePlayController::onGameEnd>(*this); }

void GamePlayController::start() {
  qv::Engine& e = qv::engine();
  auto& settings = qv::service<qv::SettingsStore>();
  // Creates the key when it is absent, because onGameEnd() submits a score only if the key exists.
  if (!settings.hasKey("TotaldistanceTravelled")) settings.setInt("TotaldistanceTravelled", distanceTravelled);
  // Methods are scheduled by name, so renaming one means changing its string too. The two traffic
  // schedules overlap: one fires at 1, 2.5 and 4 seconds, the other at 2, 3 and 4.
  invokeRepeating("generateTrafficCars", 1.0f, 1.5f);
  invokeRepeating("generateTrafficCars", 2.0f, 1.0f);
  invokeRepeating("generatePowerups", 15.0f, 15.0f);
  // Side objects are left out of scenes whose name contains "city"; the match is case-sensitive.
  if (e.activeScene().name.find("city") == std::string::npos) invokeRepeating("generateSideTress", 0.0f, 3.0f);
  invokeRepeating("generateCoins", 0.0f, 2.0f);
  collectedCoinsCounts = 0;
  // A camera script assigned beforehand is kept; the main camera is searched only when there is
  // none.
  if (!camScript)
    if (auto* cam = qv::Camera::main()) camScript = cam->gameObject().getComponent<carCamera>();
  int idx = SharedState::carIndex;
  // The sign is tested before the cast, which would turn a negative index into a huge one. An
  // index out of range leaves playerObj as it was.
  if (idx >= 0 && static_cast<std::size_t>(idx) < playerCars.size())
    if (auto* tmpl = playerCars[static_cast<std::size_t>(idx)].get()) playerObj = &e.instantiate(*tmpl);
  // Runs after the vehicle is created, so the camera follows the new instance and not the
  // template.
  if (auto* cam = camScript.get())
    if (auto* p = playerObj.get()) cam->targetTrans = &p->transform();
}

float GamePlayController::vehicleZ() const {
  // Without a vehicle object, the position last recorded by playerCarControl keeps the spawn
  // points moving along the road.
  auto* p = playerObj.get();
  return p ? p->transform().position().z : playerCarControl::thisPosition.z;
}

void GamePlayController::update() {
  if (auto* t = coinsText.get()) t->text = std::to_string(collectedCoinsCounts);
  if (auto* t = distanceText.get()) t->text = std::to_string(distanceTravelled) + " m";
  if (!isGameEnded) {
    // Computed after the texts are written, so the label shows the previous update's distance.
    // Once the run has ended, the value stays frozen for the score.
    distanceTravelled = distanceFor(playerCarControl::thisPosition.z);
  } else {
    if (auto* t = coinsText.get()) t->text.clear();
    if (auto* t = distanceText.get()) t->text.clear();
    if (auto* t = gameOverTxt.get()) t->text = "GAME OVER :(";
  }
}

void GamePlayController::generateTrafficCars() {
  qv::Engine& e = qv::engine();
  auto& rnd = e.get<qv::Random>();
  float z = vehicleZ();
  // All three draws come before the checks, so a missing template uses up as many random numbers
  // as a spawned car.
  std::size_t k = static_cast<std::size_t>(rnd.range(1, 11));
  float x = 4.5f * rnd.range(-6.0f, 6.0f);
  int m = rnd.range(1, 10);
  // Only slots at multiples of three from 3 upwards are used: k = 2 picks slot 6. A list too short
  // for the draw means no car this time.
  if (3 * k >= trafficCars.size()) return;
  auto* tmpl = trafficCars[3 * k].get();
  if (!tmpl) return;
  // The car appears 400 units ahead plus ten per m, so m = 3 puts it at z + 430.
  e.instantiate(*tmpl, {x, 0, z + 400.0f + 10.0f * static_cast<float>(m)}, tmpl->transform().rotation());
}

void GamePlayController::generatePowerups() {
  // Leaves before any draw, unlike an empty slot, which is noticed only after the template, x and
  // m have been drawn.
  if (powerPickups.empty()) return;
  qv::Engine& e = qv::engine();
  auto& rnd = e.get<qv::Random>();
  float z = vehicleZ();
  auto* tmpl = pickTemplate(powerPickups, rnd);
  int x = rnd.range(-10, 10);
  int m = rnd.range(1, 10);
  if (!tmpl) return;
  e.instantiate(*tmpl, {static_cast<float>(x), 5, z + 400.0f + 10.0f * static_cast<float>(m)},
                tmpl->transform().rotation());
}

void GamePlayController::generateCoins() {
  if (coinsParent.empty()) return;
  qv::Engine& e = qv::engine();
  auto& rnd = e.get<qv::Random>();
  float z = vehicleZ();
  auto* tmpl = pickTemplate(coinsParent, rnd);
  int x = rnd.range(-14, 6);
  if (!tmpl) return;
  // Coins have no random distance: each group starts 180 units ahead, nearer than traffic and
  // power-ups.
  e.instantiate(*tmpl, {static_cast<float>(x), 3, z + 180.0f}, tmpl->transform().rotation());
}

void GamePlayController::generateSideTress() {
  if (sideTres.empty()) return;
  qv::Engine& e = qv::engine();
  auto& rnd = e.get<qv::Random>();
  float z = vehicleZ();
  struct Place {
    int xLo, xHiExclusive;
    float dz;
  };
  // Two places on each side of the road, one nearer and one farther, with x drawn separately for
  // each.
  static constexpr Place kPlaces[] = {{-80, -60, 780}, {-90, -60, 1230}, {60, 80, 820}, {60, 90, 1320}};
  for (const Place& p : kPlaces) {
    auto* tmpl = pickTemplate(sideTres, rnd);
    int x = rnd.range(p.xLo, p.xHiExclusive);
    int j = rnd.range(0, 36);
    // Skips just this place; its three draws are already made, so the places after it get the same
    // random numbers either way.
    if (!tmpl) continue;
    auto& obj = e.instantiate(*tmpl, {static_cast<float>(x), 0, z + p.dz}, tmpl->transform().rotation());
    // Turns the object about its own y axis in steps of 10, so j = 9 gives 90.
    obj.transform().rotate({0, 10.0f * static_cast<float>(j), 0}, qv::Space::Self);
  }
}

void GamePlayController::onGameEnd(qv::Object*, const void*) {
  // Stops the repeating spawns scheduled in start().
  cancelInvoke();
  auto* menu = gameEndMenu.get();
  // A menu that is already showing means the end was handled, so a repeated event submits no
  // second score and requests no second ad.
  if (!menu || !menu->activeSelf()) {  // a scene without an end menu still submits the score
    auto& settings = qv::service<qv::SettingsStore>();
    // Only a distance strictly above the stored one is submitted; with 500 stored, 500 is not sent
    // and 501 is.
    if (settings.hasKey("TotaldistanceTravelled") && distanceTravelled > settings.getInt("TotaldistanceTravelled", 0))
      ScoreSubmitOnGooglePlay(distanceTravelled, "Best Score");
    AdEngine::_instance.call(&AdEngine::fullAd);
  }
  if (menu) menu->setActive(true);
  // Comes last, once the score, the ad and the menu are dealt with, and ends this controller's
  // part in the run.
  setEnabled(false);
}

void GamePlayController::ScoreSubmitOnGooglePlay(int total_score1, const std::string& leaderboardname) {
  // The submission runs inside the crash event: a host that cannot be reached must not
  // keep the end menu, the other subscribers and the rest of the crash from happening.
  try {
    // Only qv::JavaError is absorbed here; an exception of another type still reaches the caller.
    HostActivity::submitScoreOnGBoard(total_score1, leaderboardname);
  } catch (const qv::JavaError& e) {
    qv::logWarning(std::string("submitScoreOnGBoard failed: ") + e.what());
  }
}
