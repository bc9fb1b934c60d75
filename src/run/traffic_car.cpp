// Traffic vehicle behaviour.
#include "run/traffic_car.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "run/player_car_control.h"

void trafficCar::start() {
  thisTransform_ = &transform();
  auto* body = gameObject().getComponent<qv::Rigidbody>();
  if (!body) body = &gameObject().addComponent<qv::Rigidbody>();
  // The body is frozen because update() moves the vehicle through its transform, not through
  // physics.
  body->freezeAll();
}

void trafficCar::update() {
  const float dt = qv::engine().time().deltaTime;
  transform().translate({0, 0, speed * dt}, qv::Space::Self);
  for (auto& w : wheelObjs)
    if (auto* t = w.get()) t->rotate({2.0f * wheelTurnSpeed * dt, 0, 0}, qv::Space::Self);
}

void trafficCar::onCollisionEnter(qv::Collision& collision) {
  // Destroys only this vehicle; the other one answers the contact through its own handler.
  if (collision.gameObject().tag().find("traffic") != std::string::npos) qv::engine().destroy(gameObject());
}

void trafficCar::onBecameInvisible() {
  // Leaving the view is not enough, since a vehicle far ahead can be out of view too; the player
  // must also have passed it.
  if (playerCarControl::thisPosition.z > transform().position().z) qv::engine().destroy(gameObject(), 1.0f);
}

// Reached by name from the player's crash. update() keeps running, but with both speeds at zero
// nothing moves.
void trafficCar::StopCar() {
  speed = 0;
  wheelTurnSpeed = 0;
}
