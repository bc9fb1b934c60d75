// Registry of the resets of process-wide statics.
#include "platform/core/process_state.h"

#include <vector>

namespace qv {
namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

ProcessReset::ProcessReset(std::function<void()> fn) { resets().push_back(std::move(fn)); }

void resetProcessState() {
  for (auto& r : resets()) r();
}

}  // namespace qv
