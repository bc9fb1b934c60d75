// Shared set-up for the physics tests: a running empty scene, boxes, and a
// component that writes every contact it receives into a log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/harness.h"

namespace qvtest {

// "receiver trigger other" / "receiver collision other".
struct ContactLog : qv::Behaviour<ContactLog> {
  // Must point at a vector before the first contact arrives, since both callbacks write through it
  // unchecked; box() sets it.
  std::vector<std::string>* lines = nullptr;
  // Each object logs for itself, so a pair in which both carry a log gives two lines.
  void onTriggerEnter(qv::Collider& other) override {
    lines->push_back(gameObject().name() + " trigger " + other.gameObject().name());
  }
  void onCollisionEnter(qv::Collision& c) override {
    lines->push_back(gameObject().name() + " collision " + c.gameObject().name());
  }
};

struct BoxSpec {
  qv::Vec3 position{};
  qv::Vec3 size{1, 1, 1};
  qv::Vec3 euler{};
  bool trigger = false;
  bool body = false;
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.addScene("S", [](qv::Engine&) {});
    h.start("S");
    world = &h.engine().get<qv::PhysicsWorld>();
  }
  qv::Engine& engine() { return h.engine(); }

  // The pose is set before the collider exists. Every box gets a log, but a Rigidbody only when
  // the spec asks for one.
  qv::GameObject& box(const std::string& name, const BoxSpec& s) {
    qv::GameObject& o = engine().createObject(name);
    o.transform().setPosition(s.position);
    o.transform().setEulerAngles(s.euler);
    auto& log = o.addComponent<ContactLog>();
    log.lines = &lines;
    auto& c = o.addComponent<qv::BoxCollider>();
    c.setSize(s.size);
    c.setIsTrigger(s.trigger);
    if (s.body) o.addComponent<qv::Rigidbody>();
    return o;
  }
  // Dereferences the lookup without a check, so pass only objects that have the component; body()
  // below needs one made with `body` or given a Rigidbody later.
  static qv::BoxCollider& collider(qv::GameObject& o) { return *o.getComponent<qv::BoxCollider>(); }
  static qv::Rigidbody& body(qv::GameObject& o) { return *o.getComponent<qv::Rigidbody>(); }
  // One frame holding exactly one physics step.
  void step(int frames = 1) { h.step(frames, qv::Time::kFixedDelta); }
  // Swapping leaves `lines` empty, so a second call returns just what was logged after the first.
  // The logs keep pointing at the same vector.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }

  Harness h;
  qv::PhysicsWorld* world = nullptr;
  std::vector<std::string> lines;
};

}  // namespace qvtest
