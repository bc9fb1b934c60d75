// The script commands through which a tester steers and watches the game
// beyond the device: stored values, watched objects, host faults, queued ad
// outcomes, held HTTP replies, drags and held game time. The parser of
// scenario_script.cpp looks words up here after its own table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario_script.h"

namespace qv {

struct TesterCommand {
  ScriptOp op;  // for words with a sub-command (host fail|ok), the first one
  std::string_view word;
  // Fills the command from the words after it; returns an error message or "".
  std::string (*parse)(std::string_view rest, ScriptCommand& cmd);
};

[[nodiscard]] std::span<const TesterCommand> testerCommands();
[[nodiscard]] const TesterCommand* findTesterCommand(std::string_view word);

// `ads NETWORK FORMAT load=... show=... after=...`: true when the words after
// the format are of that form rather than one standing RESULT.
[[nodiscard]] bool isAdsQueue(const std::vector<std::string_view>& words);
[[nodiscard]] std::string parseAdsQueue(const std::vector<std::string_view>& words, ScriptCommand& cmd);

// The script's word splitting and number reading, shared with the main parser.
[[nodiscard]] std::vector<std::string_view> scriptWords(std::string_view s);
[[nodiscard]] bool scriptNumber(std::string_view s, float& out);
[[nodiscard]] bool scriptNumber(std::string_view s, double& out);

}  // namespace qv
