// A headless runner in-process for scenario tests: a temporary folder for the
// script and the data, the run's options and hooks, and what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario_runner.h"
#include "support/harness.h"

namespace qvtest {

// The JSON dump lines of a run's output, in order.
std::vector<nlohmann::json> dumpLines(const std::string& out);
// The run's output lines that are not dumps (stats, samples, messages).
std::vector<std::string> otherLines(const std::string& out);

class RunnerFixture : public ::testing::Test {
 protected:
  RunnerFixture();

  // Writes the script to the temporary folder and points the options at it.
  void script(const std::string& text);
  // Runs with the current options and hooks; out and err hold only this run.
  int run();
  int run(const std::string& text) {
    script(text);
    return run();
  }
  [[nodiscard]] std::vector<nlohmann::json> dumps() const { return dumpLines(out.str()); }

  TempDir dir;
  qv::AppOptions options;
  qv::RunnerHooks hooks;
  std::ostringstream out, err;
};

}  // namespace qvtest
