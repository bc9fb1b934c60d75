// Any bytes in host.json: the stand-in of the host activity never crashes; a file it cannot
// use is moved aside as it was, with one warning, and the next sign-in is remembered.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/core/log.h"
#include "platform/services/desktop_host_activity.h"
#include "work_dir.h"

namespace {

namespace fs = std::filesystem;

const qvfuzz::WorkDir& workDir() {
  static const qvfuzz::WorkDir dir("host");
  return dir;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  workDir().clear();
  const fs::path& dir = workDir().path();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path file = dir / qv::DesktopHostActivity::kFileName;
  // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
  // before the host opens it.
  std::ofstream(file, std::ios::binary) << bytes;

  std::vector<std::string> warnings;
  // The sink holds a reference to the local vector, so it has to be replaced before this function
  // returns.
  qv::setLogSink([&](qv::LogLevel level, std::string_view line) {
    if (level != qv::LogLevel::Info) warnings.emplace_back(line);
  });
  {
    qv::DesktopHostActivity host(dir);
    QV_FUZZ_CHECK(warnings.size() <= 1);
    for (const std::string& w : warnings) QV_FUZZ_CHECK(w.find('\n') == std::string::npos);
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("host.json.damaged-")) aside.push_back(e.path());
    // Silence means the file was accepted, and loading must not have rewritten it.
    if (warnings.empty()) {
      QV_FUZZ_CHECK(aside.empty() && readBytes(file) == bytes);
    } else {
      QV_FUZZ_CHECK(!host.signedIn() && host.leaderboards().empty());
      // The file must be renamed away, not copied: nothing may remain under the old name until
      // something is stored.
      QV_FUZZ_CHECK(aside.size() == 1 && readBytes(aside[0]) == bytes && !fs::exists(file));
    }
    warnings.clear();
    host.call("onSignInButtonClicked", {});
    host.call("submitScoreOnGBoard", {120, std::string("Best Score")});
  }
  {
    qv::DesktopHostActivity again(dir);
    QV_FUZZ_CHECK(again.signedIn());
    // At least 120, not exactly: an accepted file may already hold a higher score for this board.
    QV_FUZZ_CHECK(again.leaderboards().at("Best Score") >= 120);
  }
  // Cleared before the sign-in, so this covers both the two calls and the second start.
  QV_FUZZ_CHECK(warnings.empty());
  qv::setLogSink({});
  return 0;
}
