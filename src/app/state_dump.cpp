// Builds the state snapshot from the engine, the stored settings and the
// providers in the inspection registry.
#include "app/state_dump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"

namespace qv {
namespace {

template <class F>
nlohmann::json guardedRead(const std::string& what, F&& read) {
  try {
    return read();
  } catch (const std::exception& e) {
    logError("state dump: " + what + ": " + e.what());
    return nullptr;
  }
}

}  // namespace

nlohmann::json floatJson(float f) {
  if (!std::isfinite(f)) return nullptr;  // JSON has no NaN or infinity
  char buf[32];
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library has no floating-point to_chars: the
  // shortest %g that reads back as the same float is the same text.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
#else
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return static_cast<double>(f);
  *end = '\0';
#endif
  return std::strtod(buf, nullptr);
}

nlohmann::json toJson(const InspectValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, float>) {
          return floatJson(v);
        } else if constexpr (std::is_same_v<T, double>) {
          return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
        } else if constexpr (std::is_same_v<T, InspectValue::List>) {
          nlohmann::json a = nlohmann::json::array();
          for (const auto& e : v) a.push_back(toJson(e));
          return a;
        } else if constexpr (std::is_same_v<T, InspectValue::Record>) {
          nlohmann::json o = nlohmann::json::object();
          for (const auto& f : v) o[f.name] = toJson(f.value);
          return o;
        } else {
          return v;
        }
      },
      value.value());
}

nlohmann::json stateSnapshot(Engine& engine, double realSeconds) {
  nlohmann::json j = nlohmann::json::object();

  // Lists first, so that a list misnamed after a fixed field cannot hide it.
  // Named parts rather than structured bindings: the browser build's compiler
  // cannot capture bindings in a lambda.
  for (const auto& entry : Inspect::lists()) {
    const auto& name = entry.first;
    const auto& read = entry.second;
    j[name] = guardedRead(name, [&] {
      nlohmann::json a = nlohmann::json::array();
      for (const auto& r : read()) a.push_back(toJson(r));
      return a;
    });
  }

  j["t"] = std::round(realSeconds * 1e6) / 1e6;
  j["frame"] = engine.frame();
  j["scene"] = engine.activeScene().name;
  j["timeScale"] = floatJson(engine.time().timeScale);

  nlohmann::json settings = nlohmann::json::object();
  if (auto* store = engine.find<SettingsStore>()) {
    for (const auto& entry : store->all()) {
      const std::string& key = entry.first;
      const SettingValue& v = entry.second;
      if (const float* f = std::get_if<float>(&v))
        settings[key] = floatJson(*f);
      else
        std::visit([&](const auto& x) { settings[key] = x; }, v);
    }
  }
  j["settings"] = std::move(settings);

  nlohmann::json state = nlohmann::json::object();
  for (const auto& entry : Inspect::states()) {
    const auto& read = entry.second;
    state[entry.first] = guardedRead(entry.first, [&] { return toJson(read()); });
  }
  j["state"] = std::move(state);

  const auto& textFns = Inspect::textProviders();
  const auto& markFns = Inspect::markProviders();
  if (!textFns.empty() || !markFns.empty()) {
    // Creation order; a name seen twice keeps its first object, as find() would.
    nlohmann::json texts = nlohmann::json::object();
    nlohmann::json active = nlohmann::json::array();
    std::set<std::string, std::less<>> listed;
    nlohmann::json counts = nlohmann::json::object();
    engine.forEachObject([&](const GameObject& o) {
      if (!o.activeInHierarchy()) return;
      bool carries = false;
      for (const auto& [owner, textOf] : textFns) {
        try {
          if (auto t = textOf(o)) {
            carries = true;
            if (!texts.contains(o.name())) texts[o.name()] = *t;
          }
        } catch (const std::exception& e) {
          logError("state dump: texts of " + owner + ": " + e.what());
        }
      }
      for (const auto& [owner, mark] : markFns) {
        if (carries) break;
        try {
          carries = mark(o);
        } catch (const std::exception& e) {
          logError("state dump: marks of " + owner + ": " + e.what());
        }
      }
      if (!carries) return;
      if (listed.insert(o.name()).second) active.push_back(o.name());
      // `active` names each once; two trucks or two coin groups count here.
      auto& n = counts[o.name()];
      n = n.is_null() ? 1 : n.get<int>() + 1;
    });
    if (!textFns.empty()) j["texts"] = std::move(texts);
    j["active"] = std::move(active);
    j["activeCounts"] = std::move(counts);
  }
  return j;
}

}  // namespace qv
