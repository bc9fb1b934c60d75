// One scratch folder per fuzz target for the whole run, removed when the fuzzer exits
// normally. In memory where the system has it: the stores sync every write, and on a disk
// that holds a target to a few dozen runs a second.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz_check.h"

namespace qvfuzz {

class WorkDir {
 public:
  explicit WorkDir(const char* name) {
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                   : std::filesystem::temp_directory_path();
    std::string pattern = (base / (std::string("qv-fuzz-") + name + "-XXXXXX")).string();
    QV_FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // Empties the folder for the next input.
  void clear() const {
    for (const auto& e : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(e.path());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace qvfuzz
