// Reading tester-written setting values, and writing them to the store.
#include "app/setting_value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qv {
namespace {

// Turns the text a tester writes into a typed setting and hands it to the store. parseSettingValue
// looks for an explicit prefix first, then tries a whole number, then a float, and keeps the rest
// as text, so the order of the tests decides the type. Both number readers drop one leading '+',
// which from_chars does not accept, and require the whole text to be used up: "12abc" is not a
// number. applySetting then picks the setter from the type the value holds.
bool wholeNumber(std::string_view s, long long& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && p == end;
}

bool finiteNumber(std::string_view s, float& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && p == end && std::isfinite(out);
}

bool fitsInt(long long v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

// `out` is assigned only on success, so a refused text leaves the caller's value as it was.
std::string parseSettingValue(std::string_view text, SettingValue& out) {
  if (text.starts_with("string:")) {
    out = std::string(text.substr(7));
    return {};
  }
  if (text.starts_with("int:")) {
    long long v = 0;
    const std::string_view n = text.substr(4);
    if (!wholeNumber(n, v)) return "int: expected a whole number, got " + quoted(n);
    if (!fitsInt(v)) return "int: " + std::string(n) + " does not fit a 32-bit int";
    out = static_cast<int>(v);
    return {};
  }
  if (text.starts_with("float:")) {
    float f = 0;
    const std::string_view n = text.substr(6);
    if (!finiteNumber(n, f)) return "float: expected a finite number, got " + quoted(n);
    out = f;
    return {};
  }
  long long v = 0;
  // Must come before the float test, which would accept "5" as well: "5" becomes an int, "5.0" a
  // float.
  if (wholeNumber(text, v)) {
    // A whole number the store cannot hold as an int is refused rather than
    // quietly kept as text: the game would read it as the default.
    if (!fitsInt(v))
      return std::string(text) + " does not fit a 32-bit int (write string:" + std::string(text) +
             " to store it as text)";
    out = static_cast<int>(v);
    return {};
  }
  // "1e3" becomes the float 1000. from_chars also reads "inf" and "nan", but the finite check
  // turns them away, so without a prefix they end up as text.
  if (float f = 0; finiteNumber(text, f)) {
    out = f;
    return {};
  }
  out = std::string(text);
  return {};
}

std::string checkSettingKey(std::string_view key) {
  if (key.empty()) return "the key is empty";
  for (char c : key)
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '#' || c == '=')
      return "the key " + quoted(key) + " may not hold white space, '#' or '='";
  return {};
}

void applySetting(SettingsStore& store, const SettingAssignment& a) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The setter follows the type held, so a value parsed from "string:7" is written as text
        // and not as an int.
        if constexpr (std::is_same_v<T, int>)
          store.setInt(a.key, v);
        else if constexpr (std::is_same_v<T, float>)
          store.setFloat(a.key, v);
        else
          store.setString(a.key, v);
      },
      a.value);
}

}  // namespace qv
