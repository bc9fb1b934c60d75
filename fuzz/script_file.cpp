// Any file named as a script: reading it never takes more than the limits, a file past them
// is one "cannot read the script" error, and a file within them reads as its text parses.
// Small limits here, so that inputs of a few kilobytes reach both.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/scenario_script.h"
#include "fuzz_check.h"
#include "work_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scriptPath() {
  static const qvfuzz::WorkDir dir("script");
  static const fs::path path = dir.path() / "s.qvs";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr qv::ScriptLimits kLimits{2048, 128};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fs::path& path = scriptPath();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

  const qv::ScriptParse read = qv::loadScenarioScript(path, kLimits);
  std::size_t longest = 0, line = 0;
  for (char c : text) {
    line = c == '\n' ? 0 : line + 1;
    longest = std::max(longest, line);
  }
  QV_FUZZ_CHECK(read.errors.size() <= qv::ScriptParse::kErrorsKept);
  QV_FUZZ_CHECK(read.ok() == (read.errorCount() == 0));
  if (size > kLimits.maxBytes || longest > kLimits.maxLineBytes) {
    QV_FUZZ_CHECK(read.errors.size() == 1 && read.errorsNotKept == 0 && read.script.commands.empty());
    QV_FUZZ_CHECK(read.errors[0].starts_with(path.string() + ": cannot read the script: "));
    return 0;
  }
  const qv::ScriptParse parsed = qv::parseScenarioScript(text, path.string());
  QV_FUZZ_CHECK(read.errors == parsed.errors && read.errorsNotKept == parsed.errorsNotKept);
  QV_FUZZ_CHECK(read.script.commands.size() == parsed.script.commands.size());
  return 0;
}
