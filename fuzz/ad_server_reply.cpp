// The ad server's replies come from the network: any body must give a list of
// network numbers (and for interstitials a type) or an error, never a crash.
#include "ads/ad_server_reply.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const PriorityReply list = parsePriorityReply(body);
  // Every piece is at least one character and a "#": no more numbers than that allows.
  QV_FUZZ_CHECK(list.networks.size() <= size / 2 + 1);
  const InterstitialReply inter = parseInterstitialReply(body);
  QV_FUZZ_CHECK(inter.networks.size() <= size / 2 + 1);
  if (!inter.type) QV_FUZZ_CHECK(inter.networks.empty());
  (void)parseAdServerInt(body);
  return 0;
}
