// A registry through which the owners of game state show it to the scenario
// runner's state dump, without knowing how the dump is written.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

class GameObject;
struct InspectField;

// A JSON-like value: null, bool, integer, float, double, text, list or record
// (named fields in order).
class InspectValue {
 public:
  using List = std::vector<InspectValue>;
  using Record = std::vector<InspectField>;
  using Variant = std::variant<std::monostate, bool, long long, float, double, std::string, List, Record>;

  // Defined below InspectField: a variant holding a list of a type not yet complete
  // cannot be built here under every standard library and compiler.
  InspectValue() = default;
  InspectValue(bool v);
  InspectValue(int v);
  InspectValue(long v);
  InspectValue(long long v);
  InspectValue(unsigned v);
  InspectValue(unsigned long v);
  InspectValue(unsigned long long v);
  InspectValue(float v);
  InspectValue(double v);
  InspectValue(std::string v);
  InspectValue(std::string_view v);
  InspectValue(const char* v);
  InspectValue(List v);
  InspectValue(Record v);
  InspectValue(const std::vector<float>& v);
  InspectValue(const std::vector<std::string>& v);

  [[nodiscard]] const Variant& value() const noexcept { return v_; }

 private:
  Variant v_;
};

struct InspectField {
  std::string name;
  InspectValue value;
};

inline InspectValue::InspectValue(bool v) : v_(v) {}
inline InspectValue::InspectValue(int v) : v_(static_cast<long long>(v)) {}
inline InspectValue::InspectValue(long v) : v_(static_cast<long long>(v)) {}
inline InspectValue::InspectValue(long long v) : v_(v) {}
inline InspectValue::InspectValue(unsigned v) : v_(static_cast<long long>(v)) {}
inline InspectValue::InspectValue(unsigned long v) : v_(static_cast<long long>(v)) {}
inline InspectValue::InspectValue(unsigned long long v) : v_(static_cast<long long>(v)) {}
inline InspectValue::InspectValue(float v) : v_(v) {}
inline InspectValue::InspectValue(double v) : v_(v) {}
inline InspectValue::InspectValue(std::string v) : v_(std::move(v)) {}
inline InspectValue::InspectValue(std::string_view v) : v_(std::string(v)) {}
inline InspectValue::InspectValue(const char* v) : v_(std::string(v)) {}
inline InspectValue::InspectValue(List v) : v_(std::move(v)) {}
inline InspectValue::InspectValue(Record v) : v_(std::move(v)) {}

// Builds a record: record({{"method", "GET"}, {"url", u}}).
inline InspectValue record(std::vector<InspectField> fields) { return InspectValue(std::move(fields)); }

// Providers are kept by name; registering a name again replaces the provider,
// so a process-wide static registers once and a per-engine owner may register
// on every construction. An owner that dies before the process must remove
// what it registered (its provider would read freed memory otherwise).
class Inspect {
 public:
  using StateFn = std::function<InspectValue()>;
  using ListFn = std::function<std::vector<InspectValue>()>;
  using TextFn = std::function<std::optional<std::string>(const GameObject&)>;
  using MarkFn = std::function<bool(const GameObject&)>;

  // One named value under "state" (a process-wide static, e.g. "carIndex").
  static void state(std::string name, StateFn read);
  // A top-level list of records ("host", "analytics", "ads", "http").
  static void list(std::string name, ListFn read);
  // Under "texts": the text an object shows, if it carries one (3D text, label).
  static void texts(std::string owner, TextFn textOf);
  // Under "active": whether an object carries something worth listing
  // (a collider, a widget). Objects with a text are listed without a mark.
  static void marks(std::string owner, MarkFn carries);

  static void removeState(std::string_view name);
  static void removeList(std::string_view name);
  static void removeTexts(std::string_view owner);
  static void removeMarks(std::string_view owner);

  // Read by the state dump.
  [[nodiscard]] static const std::map<std::string, StateFn, std::less<>>& states();
  [[nodiscard]] static const std::map<std::string, ListFn, std::less<>>& lists();
  [[nodiscard]] static const std::map<std::string, TextFn, std::less<>>& textProviders();
  [[nodiscard]] static const std::map<std::string, MarkFn, std::less<>>& markProviders();
};

}  // namespace qv
