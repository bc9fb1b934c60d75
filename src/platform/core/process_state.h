// Process-wide statics of the game register a reset here, so a test can begin
// as a fresh process would.
#pragma once

#include <functional>

namespace qv {

void resetProcessState();

// Declare one as a static member next to the statics it resets.
struct ProcessReset {
  explicit ProcessReset(std::function<void()> fn);
};

}  // namespace qv
