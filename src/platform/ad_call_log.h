// Every call the game makes into an ad network SDK, in order, for the state dump
// and for tests; the test-mode SDKs write it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct AdSdkCall {
  std::string network;  // "vantor", "adcolony", "facebook"
  std::string call;     // the SDK operation, e.g. "load"
  std::vector<std::string> args;
  long long frame = 0;
  bool operator==(const AdSdkCall& o) const {
    return network == o.network && call == o.call && args == o.args;
  }
};

class AdCallLog {
 public:
  void add(std::string network, std::string call, std::vector<std::string> args = {});
  [[nodiscard]] const std::vector<AdSdkCall>& calls() const noexcept { return calls_; }
  // The calls of one network, as "call arg1 arg2" lines (compact test assertions).
  [[nodiscard]] std::vector<std::string> lines(std::string_view network) const;
  void clear() { calls_.clear(); }

 private:
  std::vector<AdSdkCall> calls_;
};

}  // namespace qv
