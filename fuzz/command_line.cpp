// Any command line: reading it never crashes, a mistake is one escaped message line and exit
// status 2, and what is accepted is within the ranges the runner relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "ads/sdk/ad_settings.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The arguments, one after another, each ended by a NUL byte.
  std::vector<std::string> args{"quorvane"};
  std::string current;
  for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty() && args.size() < 64) args.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());

  qv::AppOptions o;
  std::ostringstream out, err;
  const std::optional<int> status = qv::parseCommandLine(static_cast<int>(argv.size()), argv.data(), o, out, err);
  if (status) {
    QV_FUZZ_CHECK(*status == qv::kExitOk || *status == qv::kExitUsage);
    if (*status == qv::kExitUsage) {
      const std::string e = err.str();
      QV_FUZZ_CHECK(e.starts_with("quorvane: "));
      int lines = 0;
      for (char c : e) {
        lines += c == '\n';
        QV_FUZZ_CHECK(c == '\n' || static_cast<unsigned char>(c) >= 0x20);
      }
      QV_FUZZ_CHECK(lines == 2 && e.ends_with("Run 'quorvane --help' for the options.\n"));
    }
    return 0;
  }
  QV_FUZZ_CHECK(err.str().empty());
  QV_FUZZ_CHECK(o.dt >= qv::kMinFrameSeconds && o.dt <= qv::kMaxFrameSeconds);
  if (o.seconds) QV_FUZZ_CHECK(std::isfinite(*o.seconds) && *o.seconds >= 0);
  if (o.sampleEvery) QV_FUZZ_CHECK(o.stats && std::isfinite(*o.sampleEvery) && *o.sampleEvery > 0);
  if (o.scene) QV_FUZZ_CHECK(!o.scene->empty());
  if (o.adServer) QV_FUZZ_CHECK(qv::adServerAddressError(*o.adServer).empty());
  QV_FUZZ_CHECK(o.screenWidth > 0 && o.screenWidth <= 16384 && o.screenHeight > 0 && o.screenHeight <= 16384);
  QV_FUZZ_CHECK(std::isfinite(o.screenshotAt) && o.screenshotAt >= 0);
  return 0;
}
