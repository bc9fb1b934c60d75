// Every call the game makes into an ad network SDK, in order, for the state dump
// and for tests; the test-mode SDKs write it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct AdSdkCall {
  std::string network;  // "vantor", "adcolony", "facebook"
  std::string call;     // the SDK operation, e.g. "load"
  std::vector<std::string> args;
  long long frame = 0;
  bool operator==(const AdSdkCall& o) const { return network == o.network && call == o.call && args == o.args; }
};

// A session of hours makes tens of thousands of calls: only the latest are kept
// (between kKept and twice that), so memory stays flat.
class AdCallLog {
 public:
  static constexpr std::size_t kKept = 4096;

  void add(std::string network, std::string call, std::vector<std::string> args = {});
  [[nodiscard]] const std::vector<AdSdkCall>& calls() const noexcept { return calls_; }
  // The calls of one network, as "call arg1 arg2" lines (compact test assertions).
  [[nodiscard]] std::vector<std::string> lines(std::string_view network) const;
  void clear() {
    calls_.clear();
    dropped_ = 0;
  }
  // How many of the oldest calls were let go.
  [[nodiscard]] std::size_t dropped() const noexcept { return dropped_; }

 private:
  std::vector<AdSdkCall> calls_;
  std::size_t dropped_ = 0;
};

// The test-mode SDKs' check of a scripted outcome: throws std::invalid_argument
// naming the outcomes that format knows when result is not one of them.
void requireScriptedResult(std::string_view network, std::string_view format, std::string_view result,
                           const std::vector<std::string>& known);

}  // namespace qv
