// What a collision contact tells each of the two partners about the other.
#pragma once

#include "platform/core/math.h"

namespace qv {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Valid for the duration of the onCollisionEnter call that receives it.
struct Collision {
  Collider* collider = nullptr;    // the other collider (never null in a callback)
  Rigidbody* rigidbody = nullptr;  // the other collider's attached body, if any
  Vec3 relativeVelocity;           // the other's velocity minus the receiver's
  Vec3 contactPoint;               // approximate: the centre of the region where the boxes' bounds overlap

  [[nodiscard]] GameObject& gameObject() const;  // the other collider's object
  [[nodiscard]] Transform& transform() const;    // the other collider's transform
};

}  // namespace qv
