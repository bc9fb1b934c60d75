// Player services: the local user's sign-in. The answer comes in a later frame,
// on the main thread.
#pragma once

#include <functional>

#include "platform/core/engine_system.h"
#include "platform/time/deferred_calls.h"

namespace qv {

class PlayerServices : public EngineSystem {
 public:
  virtual void authenticate(std::function<void(bool success)> done) = 0;
};

// The desktop and headless stand-in: there is one local user, who signs in
// unless told otherwise.
class LocalPlayerServices final : public PlayerServices {
 public:
  bool signInSucceeds = true;
  void authenticate(std::function<void(bool success)> done) override;
  [[nodiscard]] int requests() const noexcept { return requests_; }
  void inputFrame() override { deferred_.deliver(); }

 private:
  DeferredCalls deferred_;
  int requests_ = 0;
};

}  // namespace qv
