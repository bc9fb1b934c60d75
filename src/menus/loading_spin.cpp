// The wait is in scaled time; the menus run at time scale 1.
#include "menus/loading_spin.h"

#include "menus/level_selection.h"
#include "platform/core/engine.h"

void LoadingSpin::start() { startRoutine(loadAfterWait()); }

qv::Routine LoadingSpin::loadAfterWait() {
  co_await qv::waitSeconds(kWait);
  qv::engine().loadScene(levelSelection::levelName);
}

void LoadingSpin::update() { transform().rotate(rotationDirection * qv::engine().time().deltaTime, qv::Space::Self); }
