// Vehicle physics step, pick-ups by name and tag, and the crash sequence.
#include "run/player_car_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/sound/audio_source.h"
#include "platform/tweens/tween_system.h"
#include "run/car_camera.h"
#include "run/coin_control.h"
#include "run/game_play_controller.h"
#include "run/nitrous_indicator.h"
#include "run/ui_control.h"

namespace {
bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

void playerCarControl::onEnable() {
  thisTransform_ = &transform();
  mainCamera_ = qv::Camera::main();
  gameObject().walk([this](qv::GameObject& g) {
    if (g.activeInHierarchy() && contains(g.name(), "Effect")) particleParent = &g;
  });
  isDoubleSpeed = 1;
  // The run reads the position before this vehicle's first physics step (a frame
  // shorter than the step has none): without this it would see the last run's
  // crash position, or the origin, and show that distance.
  thisPosition = transform().position();
  if (auto* cam = mainCamera_.get())
    if (auto* chase = cam->gameObject().getComponent<carCamera>()) chase->targetTrans = &transform();
}

void playerCarControl::remapRefs(const qv::CloneMap& m) {
  m(carBody);
  for (auto& w : wheelObjs) m(w);
  m(particleParent);
}

void playerCarControl::fixedUpdate() {
  auto* body = gameObject().getComponent<qv::Rigidbody>();
  if (!body) return;
  const float dt = qv::engine().time().deltaTime;
  qv::Vec3 p = transform().position();
  thisPosition = p;
  brakeSpeed = UIControl::isBrakesOn ? 2.0f : 1.0f;
  if (auto* cam = mainCamera_.get()) cam->fieldOfView = 60.0f + std::fabs(p.x / 3.0f);
  for (auto& w : wheelObjs)
    if (auto* t = w.get()) t->rotate({wheelSpeed * dt, 0, 0}, qv::Space::Self);

  float a = qv::engine().get<qv::Input>().acceleration().x;
  if (a < -0.5f)
    a = a + (-1.0f - a) * (dt / 6.0f);
  else if (a > 0.5f)
    a = a + (1.0f - a) * (dt / 6.0f);

  qv::Vec3 v = qv::Vec3{2.0f * a, 0, carSpeed * isDoubleSpeed / brakeSpeed} * turnSpeed;
  body->setVelocity(v);
  qv::Vec3 bp = body->position();
  float lo = limits.size() > 0 ? limits[0] : bp.x, hi = limits.size() > 1 ? limits[1] : bp.x;
  body->setPosition({std::clamp(bp.x, lo, hi), 0, bp.z});
  body->setRotation(qv::Quat::euler(0, v.x * tilt, 0));
  if (auto* b = carBody.get()) b->setRotation(qv::Quat::euler(0, v.x * tilt, -0.5f * v.x * tilt));
}

void playerCarControl::update() {
  if (isDoubleSpeed != 1.0f)
    showNitrousParticle();
  else
    hideNitrousParticle();
}

void playerCarControl::showNitrousParticle() {
  if (auto* p = particleParent.get()) p->setActive(true);
  if (auto* sc = SoundController::Static.get())
    if (auto* boost = sc->boostAudioControl.get()) boost->setEnabled(true);
}

void playerCarControl::hideNitrousParticle() {
  if (auto* p = particleParent.get()) p->setActive(false);
  if (auto* sc = SoundController::Static.get())
    if (auto* boost = sc->boostAudioControl.get()) boost->setEnabled(false);
}

// Every coin clears the shared magnet flag when told the magnet is off. With no
// coin on the road at that moment nobody would, and every later coin would be
// made with the magnet's box: the magnet would never end.
void playerCarControl::EndMagnetPower() {
  switchOFFMagnetPower.raise(nullptr, nullptr);
  coinControl::isONMagetPower = false;
}
void playerCarControl::switchoffmagnet() { EndMagnetPower(); }

void playerCarControl::onTriggerEnter(qv::Collider& other) {
  qv::Engine& e = qv::engine();
  qv::GameObject& obj = other.gameObject();
  if (contains(obj.tag(), "coin")) {
    if (auto* coin = obj.getComponent<coinControl>()) coin->moveToPlayer = true;
    e.destroy(other);
    // Removal of the box waits for the end of the frame; it must not touch again.
    other.setEnabled(false);
    ++GamePlayController::collectedCoinsCounts;
  } else if (contains(obj.name(), "Magnet")) {
    e.destroy(obj);
    switchOnMagnetPower.raise(nullptr, nullptr);
    invoke("EndMagnetPower", magnetPowerTime);
  } else if (contains(obj.name(), "InstantNitrous")) {
    e.destroy(obj);
    NitrousIndicator::NitrousCount = 100;
    NitrousIndicator::Static.call(&NitrousIndicator::UpdateNitrousDisplay);
  }
}

void playerCarControl::onCollisionEnter(qv::Collision& collision) {
  qv::GameObject& hit = collision.gameObject();
  if (!contains(hit.tag(), "trafficCar")) return;
  qv::Engine& e = qv::engine();
  carSpeed = 0;
  wheelSpeed = 0;
  turnSpeed = 0;
  auto* body = gameObject().getComponent<qv::Rigidbody>();
  if (body) body->setVelocity({});
  isDoubleSpeed = 1;
  GamePlayController::isGameEnded = true;
  gameEnded.raise(nullptr, nullptr);
  auto& tweens = e.get<qv::TweenSystem>();
  if (auto* cam = mainCamera_.get()) tweens.shakePosition(cam->gameObject(), {1, 1, 1}, 0.6f);
  if (body) body->freezeAll();
  e.sendMessage(hit, "StopCar", std::nullopt, false);
  int c = e.get<qv::Random>().range(-1, 2);
  tweens.rotateTo(hit, {0, 25.0f * static_cast<float>(c), 0}, 1.0f);
}
