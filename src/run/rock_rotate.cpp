// A random turn so that repeated scenery does not look stamped.
#include "run/rock_rotate.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"

void rockRotate::start() {
  int j = qv::engine().get<qv::Random>().range(0, 36);
  transform().rotate({0, 10.0f * static_cast<float>(j), 0}, qv::Space::Self);
  qv::engine().destroy(*this);
}
