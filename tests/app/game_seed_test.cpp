// Where the random numbers start: the headless runner repeats, the window game does not.
#include "app/game_seed.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/command_line.h"

namespace {

qv::AppOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "quorvane");
  qv::AppOptions o;
  std::ostringstream out, err;
  EXPECT_FALSE(qv::parseCommandLine(static_cast<int>(args.size()), args.data(), o, out, err)) << err.str();
  return o;
}

TEST(GameSeed, TheWindowDrawsItsOwnUnlessGivenOneAndTheRunnerKeepsZero) {
  const qv::AppOptions plain = parse({});
  // A set keeps equal seeds once, so 8 entries mean that no two starts drew the same one.
  std::set<std::uint64_t> drawn;
  for (int start = 0; start < 8; ++start) drawn.insert(qv::windowSeed(plain.seed));
  EXPECT_EQ(drawn.size(), 8u);  // every start its own daily bonus
  EXPECT_EQ(qv::headlessSeed(parse({"--headless"}).seed), 0u);

  // Zero is in the list because a seed given as 0 must stay apart from no seed at all, for which
  // the window draws its own. The last value is 2^64 - 1, the largest that std::uint64_t holds.
  for (const char* given : {"0", "7", "18446744073709551615"}) {
    SCOPED_TRACE(given);
    const std::uint64_t n = std::stoull(given);
    EXPECT_EQ(qv::windowSeed(parse({"--seed", given}).seed), n);
    EXPECT_EQ(qv::headlessSeed(parse({"--headless", "--seed", given}).seed), n);
  }
}

}  // namespace
