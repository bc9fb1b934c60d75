// Out of view, out of the scene.
#include "run/destroyer.h"

#include "platform/core/engine.h"

void Destroyer::onBecameInvisible() { qv::engine().destroy(gameObject()); }
