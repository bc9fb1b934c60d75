// Where the game's random numbers start: fixed in the headless runner, so a run repeats,
// and different on every start of the window game, so each player gets their own luck.
#pragma once

#include <cstdint>
#include <optional>

namespace qv {

[[nodiscard]] inline std::uint64_t headlessSeed(std::optional<std::uint64_t> given) { return given.value_or(0); }

// The given seed, else one drawn from the system's entropy mixed with the clock.
[[nodiscard]] std::uint64_t windowSeed(std::optional<std::uint64_t> given);

}  // namespace qv
