#include "app/game_seed.h"

#include <chrono>
#include <random>

namespace qv {

std::uint64_t windowSeed(std::optional<std::uint64_t> given) {
  if (given) return *given;
  // random_device may be a fixed sequence on some platforms; the clock keeps two starts apart then.
  std::random_device entropy;
  const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const std::uint64_t drawn = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
  return drawn ^ (now * 0x9E3779B97F4A7C15ull);
}

}  // namespace qv
