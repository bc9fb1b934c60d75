// The state snapshot that the runner's `dump` prints as one JSON line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/inspect.h"

namespace qv {

class Engine;

// Fields: t (real seconds since the start), frame, scene, timeScale, settings,
// state; and texts, active, host, analytics, ads, http (or any other list)
// when something provides them.
[[nodiscard]] nlohmann::json stateSnapshot(Engine& engine, double realSeconds);
[[nodiscard]] nlohmann::json toJson(const InspectValue& value);
// A float as the shortest decimal that reads back as the same float (0.1f
// prints as 0.1, not 0.10000000149011612).
[[nodiscard]] nlohmann::json floatJson(float f);

}  // namespace qv
