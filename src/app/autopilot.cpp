// The game's autopilot. None is built in yet: --autopilot is refused.
#include "app/autopilot.h"

namespace qv {

std::unique_ptr<Autopilot> makeAutopilot(Engine&) { return nullptr; }

}  // namespace qv
