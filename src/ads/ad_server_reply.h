// Readers of the ad server's plain-text configuration replies. Each takes the
// reply body and gives what it could read plus, when it stopped early, why; none
// of them throws on any input, so a fuzz target can call them directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A decimal integer with an optional sign and surrounding white space (tab, line
// breaks, space); nothing else, and within 32 bits.
[[nodiscard]] std::optional<int> parseAdServerInt(std::string_view text);

struct PriorityReply {
  std::vector<int> networks;  // network numbers in priority order
  std::string error;          // empty when every piece was read
};

// Banner and rewarded replies: numbers separated by "#". The first piece that is
// not a number ends the list; the pieces before it are kept.
[[nodiscard]] PriorityReply parsePriorityReply(std::string_view body);

struct InterstitialReply {
  std::optional<int> type;    // the value after the last "~"; empty when unreadable
  std::vector<int> networks;  // the list before the first "~"
  std::string error;
};

// Interstitial replies: a priority list, "~", and the serving type. An
// unreadable type discards the whole reply; a body without "~" is a type only.
[[nodiscard]] InterstitialReply parseInterstitialReply(std::string_view body);
