/*
 * Runs scenario scripts in-process and sorts their output by first character: lines starting with
 * '{' are parsed as JSON, and the others, empty ones included, stay text.
 */
#include "support/runner_fixture.h"

#include <fstream>

namespace qvtest {

std::vector<nlohmann::json> dumpLines(const std::string& out) {
  std::vector<nlohmann::json> v;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') v.push_back(nlohmann::json::parse(line));
  return v;
}

std::vector<std::string> otherLines(const std::string& out) {
  std::vector<std::string> v;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.empty() || line[0] != '{') v.push_back(line);
  return v;
}

RunnerFixture::RunnerFixture() {
  options.headless = true;
  options.dataDir = dir.path() / "data";
}

void RunnerFixture::script(const std::string& text) {
  const auto path = dir.path() / "run.qvs";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before a run reads it.
  std::ofstream(path) << text;
  options.script = path;
}

int RunnerFixture::run() {
  out.str("");
  err.str("");
  return qv::runHeadless(options, out, err, hooks);
}

}  // namespace qvtest
