// "BACK" acts on the press (its release lands on the vehicle selection); the
// level buttons act on the release only.
#include "menus/level_selection.h"

#include "core/menu_ray.h"
#include "platform/core/engine.h"
#include "platform/core/inspect.h"
#include "platform/input/input.h"
#include "platform/tweens/tween_system.h"

namespace {
// Picks the button under the pointer by casting through uiCamera and acts on the name of the
// object hit. update() feeds presses to MouseDown and releases to MouseUp, in that order, so both
// can run in one frame. A level choice passes through the static levelName, which LoadingSpin
// reads after its wait.
const bool kInspected = [] {
  qv::Inspect::state("levelName", [] { return qv::InspectValue(levelSelection::levelName); });
  return true;
}();
// z is 0, so the punch leaves the depth scale alone.
constexpr qv::Vec3 kPunch{1, 1, 0};
constexpr float kPunchTime = 0.3f;
}  // namespace

void levelSelection::update() {
  (void)kInspected;
  auto& in = qv::engine().get<qv::Input>();
  if (in.getMouseButtonDown(0)) MouseDown(in.mousePosition());
  if (in.getMouseButtonUp(0)) MouseUp(in.mousePosition());
  if (in.backKeyUp()) {
    gameObject().setActive(false);
    menus::show(carSelection);
  }
}

void levelSelection::punch(qv::GameObject& hit) {
  qv::engine().get<qv::TweenSystem>().punchScale(hit, kPunch, kPunchTime);
}

void levelSelection::MouseDown(qv::Vec3 a) {
  auto* hit = menus::rayHitObject(uiCamera, a);
  if (!hit) return;
  menus::playClick();
  const std::string& name = hit->name();
  if (name == "BACK") {
    menus::show(carSelection);
    gameObject().setActive(false);
  } else if (name == "dayLight" || name == "Sunny") {
    punch(*hit);
  }
}

// The ray is cast afresh and the press is not remembered: pressing elsewhere and releasing over
// "city" still picks the city.
void levelSelection::MouseUp(qv::Vec3 a) {
  auto* hit = menus::rayHitObject(uiCamera, a);
  if (!hit) return;
  const std::string& name = hit->name();
  if (name == "highway" || name == "city") {
    // Set before the loading panel is shown, because that panel loads whatever scene name stands
    // here: "highway" gives "highWayGameplay".
    levelName = name == "highway" ? kHighway : kCity;
    menus::show(LadingSpin);
    gameObject().setActive(false);
  } else if (name == "BACK") {
    punch(*hit);
  }
}

void levelSelection::remapRefs(const qv::CloneMap& m) {
  m(uiCamera);
  m(carSelection);
  m(LadingSpin);
}
