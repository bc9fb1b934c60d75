// The local stand-in of the player services.
#include "platform/services/player_services.h"

#include <utility>

namespace qv {

void LocalPlayerServices::authenticate(std::function<void(bool success)> done) {
  ++requests_;
  const bool ok = signInSucceeds;
  deferred_.post([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

}  // namespace qv
