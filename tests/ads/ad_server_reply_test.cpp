// The ad server's reply grammar, one table per reply kind.
#include "ads/ad_server_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// networks holds what was read before the first bad piece, so an incomplete reply can still name
// networks, and an empty body is complete with none.
struct ListCase {
  std::string body;
  std::vector<int> networks;
  bool complete;  // every piece read
};

// The body is cut at # alone. In 3#6~2 the second piece is therefore 6~2, which is no number, and
// the list ends as {3}; a bad piece also drops the good ones after it, as in 3#x#6.
TEST(AdServerReply, BannerAndRewardedListsStopAtTheFirstPieceThatIsNotANumber) {
  const std::string tenKDigits(10 * 1024, '3');
  const std::vector<ListCase> cases{
      {"3#6#4", {3, 6, 4}, true},
      {"3#x#6", {3}, false},
      {"", {}, true},
      {"3#", {3}, false},
      {"#3", {}, false},
      {" 3 # 6 ", {3, 6}, true},
      {"\t3\r\n#\v6\f", {3, 6}, true},
      {"3#6~2", {3}, false},
      {"3~1~2", {}, false},
      {"2", {2}, true},
      {"3#6", {3, 6}, true},
      {"-3", {-3}, true},
      {"+3#-0", {3, 0}, true},
      {"3##6", {3}, false},
      {"3 6", {}, false},
      {"0x3", {}, false},
      {"3.0", {}, false},
      {"٣", {}, false},  // only ASCII digits
      {"2147483647#-2147483648", {2147483647, -2147483648}, true},
      {"2147483648", {}, false},
      {"3#-2147483649", {3}, false},
      {tenKDigits, {}, false},
      {"3#" + tenKDigits + "#6", {3}, false},
      {std::string("3\0#6", 4), {}, false},
      {"+", {}, false},
      {"- 3", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("body '" + c.body.substr(0, 40) + "'");
    const PriorityReply r = parsePriorityReply(c.body);
    EXPECT_EQ(r.networks, c.networks);
    EXPECT_EQ(r.error.empty(), c.complete) << r.error;
    EXPECT_LT(r.error.size(), 200u) << "an error quotes at most a short part of the body";
  }
}

// type is empty when the reply gives no readable type; the list is then dropped as well, as for
// 3#6~x.
struct InterCase {
  std::string body;
  std::optional<int> type;
  std::vector<int> networks;
};

// In 3~1~2 the list is the 3 before the first tilde and the type the 2 after the last; the 1
// between them is ignored. Without a tilde the whole body is read as the type, so 2 gives type 2
// while 3#6 gives none. A bad list piece only shortens the list and leaves the type.
TEST(AdServerReply, InterstitialTypeComesAfterTheLastTildeAndTheListBeforeTheFirst) {
  const std::string tenKDigits(10 * 1024, '7');
  const std::vector<InterCase> cases{
      {"3#6~2", 2, {3, 6}},        {"3~1~2", 2, {3}},
      {"3#6~", std::nullopt, {}},  {"2", 2, {}},
      {"3#6", std::nullopt, {}},   {"3#6#4~1", 1, {3, 6, 4}},
      {"", std::nullopt, {}},      {"~1", 1, {}},
      {"3#x#6~1", 1, {3}},         {" 3 # 6 ~ 2 ", 2, {3, 6}},
      {"3#6~x", std::nullopt, {}}, {"-3", -3, {}},
      {"3#6~0", 0, {3, 6}},        {"3#6~" + tenKDigits, std::nullopt, {}},
      {tenKDigits + "~1", 1, {}},  {"3#6~~2", 2, {3, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("body '" + c.body.substr(0, 40) + "'");
    const InterstitialReply r = parseInterstitialReply(c.body);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.networks, c.networks);
    if (!c.type) {
      EXPECT_FALSE(r.error.empty());
    }
  }
}

TEST(AdServerReply, IntegerReaderAcceptsOnlySignedDecimalsWithSurroundingWhiteSpace) {
  EXPECT_EQ(parseAdServerInt(" \t-12\n"), -12);
  EXPECT_EQ(parseAdServerInt("007"), 7);
  EXPECT_EQ(parseAdServerInt(""), std::nullopt);
  EXPECT_EQ(parseAdServerInt("   "), std::nullopt);
  EXPECT_EQ(parseAdServerInt("1 2"), std::nullopt);
  EXPECT_EQ(parseAdServerInt("--1"), std::nullopt);
  EXPECT_EQ(parseAdServerInt("1e3"), std::nullopt);
  // The limit is on the value, not the length: 5001 digits still read as 1.
  EXPECT_EQ(parseAdServerInt(std::string(5000, '0') + "1"), 1) << "leading zeros never overflow";
}

}  // namespace
