// Scenario scripts are users' own files: any bytes must give commands or "file:line:"
// errors, never a crash, and what is accepted must be what the runner can apply.
#include "app/scenario_script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv::ScriptParse parse = qv::parseScenarioScript(text, "fuzz.qvs");
  QV_FUZZ_CHECK(parse.script.file == "fuzz.qvs");

  int lines = 1;
  for (char c : text) lines += c == '\n';
  QV_FUZZ_CHECK(parse.script.commands.size() + parse.errors.size() <= static_cast<std::size_t>(lines));

  int previous = 0;
  for (const qv::ScriptCommand& c : parse.script.commands) {
    QV_FUZZ_CHECK(c.line > previous && c.line <= lines);  // one command a line, in file order
    previous = c.line;
    QV_FUZZ_CHECK(std::isfinite(c.time) && c.time >= 0);
    QV_FUZZ_CHECK(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
    QV_FUZZ_CHECK(qv::scriptOpName(c.op) != "?");
    switch (c.op) {
      case qv::ScriptOp::Tap:
      case qv::ScriptOp::Down:
      case qv::ScriptOp::Up:
      case qv::ScriptOp::UiClick:
      case qv::ScriptOp::Key:
      case qv::ScriptOp::KeyDown:
      case qv::ScriptOp::KeyUp:
        QV_FUZZ_CHECK(!c.name.empty());
        break;
      case qv::ScriptOp::Ads:
        QV_FUZZ_CHECK(c.args.size() == 3);
        break;
      default:
        break;
    }
  }
  for (const std::string& e : parse.errors) QV_FUZZ_CHECK(e.starts_with("fuzz.qvs:"));
  return 0;
}
