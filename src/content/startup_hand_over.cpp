// The hand-over waits for the first frame, as the app shell's own would.
#include "content/startup_hand_over.h"

#include "platform/engine.h"

namespace content {

void StartupHandOver::start() { qv::engine().loadScene("MainMenu"); }

}  // namespace content
