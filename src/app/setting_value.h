// A stored setting as a tester writes it: `set KEY VALUE` in a script and
// `--set KEY=VALUE` on the command line read their values the same way.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/settings.h"

namespace qv {

struct SettingAssignment {
  std::string key;
  SettingValue value;
};

// VALUE is typed by its form: a whole number within 32 bits is an int, any
// other finite number a float, anything else a string. A prefix "int:",
// "float:" or "string:" says the type outright (`string:638...` keeps digits
// as text, `string:` is the empty string). Returns "" or why it was refused.
[[nodiscard]] std::string parseSettingValue(std::string_view text, SettingValue& out);
// A key the store and a script line can both hold: not empty, no white space,
// no '#' (a script's comment) and no '='.
[[nodiscard]] std::string checkSettingKey(std::string_view key);
// Writes through the store's typed setters.
void applySetting(SettingsStore& store, const SettingAssignment& a);

}  // namespace qv
