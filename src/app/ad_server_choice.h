// Which ad server a run talks to: the one given with --ad-server, else a local
// stand-in started for the run, so test-mode ads show without any set-up.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/sdk/local_ad_server.h"

namespace qv {

// Sets the ad server's base address for this process; false, with the reason in
// *error, when the given address is not usable. `standIn` receives the local
// server to keep alive for the run (empty when an address was given).
[[nodiscard]] bool chooseAdServer(const std::optional<std::string>& given, std::unique_ptr<LocalAdServer>& standIn,
                                  std::string* error);

}  // namespace qv
