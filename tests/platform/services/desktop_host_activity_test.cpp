// The desktop host activity: what it remembers in its data folder, what it records, and
// how strictly it checks the calls it is given.
#include "platform/services/desktop_host_activity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/log.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using qv::DesktopHostActivity;
using qv::HostCall;
using qv::JavaValue;

// Calls the desktop activity by method name, as the bridge would, and checks its answers, its call
// record and the JSON state it keeps in a folder. A second object on the same folder plays the
// next launch, so what it reports must have come from disk. The fixture gives each test its own
// temporary folder and collects log lines above Info level, which lets tests demand silence or an
// exact number of warnings. The later tests put damaged files, links and blocked folders in the
// way before the activity starts.
class DesktopHostActivityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = qv::setLogSink([this](qv::LogLevel level, std::string_view line) {
      if (level != qv::LogLevel::Info) warnings_.emplace_back(line);
    });
  }
  // The sink installed in SetUp captures this fixture, so it must be gone before the fixture is
  // destroyed.
  void TearDown() override { qv::setLogSink(std::move(previousSink_)); }

  // A folder below the temporary one that the fixture does not create, so most tests also cover
  // the activity making it.
  fs::path dir() const { return tmp_.path() / "quorvane"; }

  qvtest::TempDir tmp_;
  std::vector<std::string> warnings_;
  qv::LogSink previousSink_;
};

TEST_F(DesktopHostActivityTest, SignInIsRememberedByTheNextStandInOnTheSameFolder) {
  {
    DesktopHostActivity host(dir());
    // With no state file yet the answer is false, and the empty warning list at the end shows that
    // a missing file is not treated as damage.
    EXPECT_EQ(host.call("isLogin", {}), JavaValue(false));
    host.call("onSignInButtonClicked", {});
    EXPECT_EQ(host.call("isLogin", {}), JavaValue(true));
  }
  DesktopHostActivity next(dir());
  EXPECT_EQ(next.call("isLogin", {}), JavaValue(true));
  EXPECT_TRUE(fs::exists(dir() / DesktopHostActivity::kFileName));
  EXPECT_FALSE(fs::exists(dir() / "host.json.tmp"));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(DesktopHostActivityTest, KeepsTheBestScorePerLeaderboard) {
  {
    DesktopHostActivity host(dir());
    host.call("submitScoreOnGBoard", {120, std::string("Best Score")});
    // 80 is below the stored 120 and changes nothing, while 150 later replaces it. Weekly keeps
    // its own best of 5, whatever the other board holds.
    host.call("submitScoreOnGBoard", {80, std::string("Best Score")});
    host.call("submitScoreOnGBoard", {5, std::string("Weekly")});
    EXPECT_EQ(host.leaderboards().at("Best Score"), 120);
    host.call("submitScoreOnGBoard", {150, std::string("Best Score")});
  }
  DesktopHostActivity next(dir());
  // The transparent comparator is part of the map's type, and both sides must have the same type
  // to be compared.
  const std::map<std::string, int, std::less<>> expected{{"Best Score", 150}, {"Weekly", 5}};
  EXPECT_EQ(next.leaderboards(), expected);
  EXPECT_FALSE(next.signedIn());
}

TEST_F(DesktopHostActivityTest, RecordsEveryCallInOrderWithItsArguments) {
  DesktopHostActivity host(dir());
  host.call("isLogin", {});
  host.call("onSignInButtonClicked", {});
  host.call("hideSplashView", {});
  host.call("submitScoreOnGBoard", {321, std::string("Best Score")});
  // The call answers with an empty string, and the check mark shows that text beyond ASCII reaches
  // the record unchanged.
  EXPECT_EQ(host.call("ShareOption", {std::string("Play Quorvane ✓")}), JavaValue(std::string()));
  host.call("onShowLeaderboardsRequested", {});
  const std::vector<HostCall> expected{
      {"isLogin", {}},
      {"onSignInButtonClicked", {}},
      {"hideSplashView", {}},
      {"submitScoreOnGBoard", {321, std::string("Best Score")}},
      {"ShareOption", {std::string("Play Quorvane ✓")}},
      {"onShowLeaderboardsRequested", {}},
  };
  EXPECT_EQ(host.calls(), expected);
  EXPECT_TRUE(host.splashHidden());
  // Clears the record alone; it is separate from the state kept on disk.
  host.clearCalls();
  EXPECT_TRUE(host.calls().empty());
}

TEST_F(DesktopHostActivityTest, AShowRequestWaitsForAFrontEndAndCallsItsListener) {
  DesktopHostActivity host(dir());
  host.call("onShowLeaderboardsRequested", {});
  EXPECT_TRUE(host.showLeaderboardsRequested());
  // Taking the request also resets it, so a front end that polls shows the boards once per
  // request.
  EXPECT_TRUE(host.takeShowLeaderboardsRequest());
  EXPECT_FALSE(host.takeShowLeaderboardsRequest());

  int shown = 0;
  // With a listener the call reaches it before returning. The earlier request was already taken,
  // so the count is 1.
  host.setShowLeaderboardsListener([&] { ++shown; });
  host.call("onShowLeaderboardsRequested", {});
  EXPECT_EQ(shown, 1);
}

// The name becomes part of the test's name, so it has to be unique among the rows and made of
// letters and digits.
struct BadCall {
  const char* name;
  const char* method;
  std::vector<JavaValue> args;
};

class DesktopHostActivityBadCall : public DesktopHostActivityTest, public ::testing::WithParamInterface<BadCall> {};

// A call is checked in full before anything happens: a refused one leaves no record, score or
// sign-in behind.
TEST_P(DesktopHostActivityBadCall, ThrowsAndIsNotRecorded) {
  DesktopHostActivity host(dir());
  const BadCall& c = GetParam();
  EXPECT_THROW(host.call(c.method, c.args), qv::JavaError);
  EXPECT_TRUE(host.calls().empty());
  EXPECT_TRUE(host.leaderboards().empty());
  EXPECT_FALSE(host.signedIn());
}

// Methods match by exact spelling, argument count and argument types. Nothing is converted: true
// is not accepted as a number, nor 7 or null as a string.
INSTANTIATE_TEST_SUITE_P(
    Calls, DesktopHostActivityBadCall,
    ::testing::Values(BadCall{"UnknownMethod", "showAchievements", {}}, BadCall{"WrongCase", "islogin", {}},
                      BadCall{"ExtraArgument", "isLogin", {1}},
                      BadCall{"MissingArgument", "submitScoreOnGBoard", {120}},
                      BadCall{"SwappedArguments", "submitScoreOnGBoard", {std::string("Best Score"), 120}},
                      BadCall{"BooleanForInt", "submitScoreOnGBoard", {true, std::string("Best Score")}},
                      BadCall{"NullForString", "ShareOption", {std::monostate{}}},
                      BadCall{"IntForString", "ShareOption", {7}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both classes must hand out the very object that install returned, so callers reaching it by
// either route share one state.
TEST_F(DesktopHostActivityTest, InstallRegistersTheActivityAndThePlayerClass) {
  qv::JavaBridge bridge;
  auto host = DesktopHostActivity::install(bridge, dir());
  auto ctx = qv::javaObject(bridge.findClass(DesktopHostActivity::kActivityClass)->getStatic("ctx"));
  auto current = qv::javaObject(bridge.findClass("qv.engine.Player")->getStatic("currentActivity"));
  EXPECT_EQ(ctx, host);
  EXPECT_EQ(current, host);
  // An unknown static field throws instead of giving null.
  EXPECT_THROW(bridge.findClass(DesktopHostActivity::kActivityClass)->getStatic("instance"), qv::JavaError);
}

TEST_F(DesktopHostActivityTest, ADamagedStateFileIsMovedAsideWithOneWarning) {
  // Lies beside the state folder, so clearing that folder between cases leaves it alone for the
  // check at the end.
  const fs::path outside = tmp_.path() / "elsewhere.json";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
  };
  // Copies the text into the returned function, which runs long after this call has ended.
  auto text = [](std::string t) { return [t](const fs::path& file) { std::ofstream(file) << t; }; };
  // Most rows are refused for their content: a wrong type, or a score such as 99999999999, past
  // the 2147483647 an int holds. The oversized row is valid JSON followed by kMaxFileBytes spaces,
  // which puts it 18 bytes over the limit.
  const Case cases[] = {
      {"not json", text("{not json")},
      {"an array", text("[1, 2]")},
      {"signedIn not a boolean", text(R"({"signedIn": "yes"})")},
      {"a fractional score", text(R"({"leaderboards": {"Best Score": 1.5}})")},
      {"a score past 32 bits", text(R"({"leaderboards": {"Best Score": 99999999999}})")},
      // Sound JSON, but far past any state of ours: it is not read into memory whole.
      {"oversized", text(R"({"signedIn": true})" + std::string(DesktopHostActivity::kMaxFileBytes, ' '))},
      {"a link", [&](const fs::path& file) {
         // The target holds a valid signed-in state, so following the link would show up as
         // signedIn being true.
         std::ofstream(outside) << R"({"signedIn": true})";
         fs::create_symlink(outside, file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty folder lets the count of files moved aside be exactly one in each
    // case.
    fs::remove_all(dir());
    fs::create_directories(dir());
    c.plant(dir() / DesktopHostActivity::kFileName);
    warnings_.clear();
    DesktopHostActivity host(dir());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find((dir() / "host.json").string()), std::string::npos) << warnings_[0];
    // Nothing is taken over from a refused file; the activity starts as it would with none.
    EXPECT_FALSE(host.signedIn());
    EXPECT_TRUE(host.leaderboards().empty());
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir()))
      aside += e.path().filename().string().starts_with("host.json.damaged-");
    EXPECT_EQ(aside, 1);
    host.call("onSignInButtonClicked", {});
    // Read back while the first object is still alive, so the state must be written during the
    // call and not on destruction.
    EXPECT_TRUE(DesktopHostActivity(dir()).signedIn());
  }
  // The link was moved aside, not its target, and the later sign-in did not write through it.
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"signedIn": true})");
}

TEST_F(DesktopHostActivityTest, TheStateIsWrittenOwnerOnlyAndNeverThroughAPlantedLink) {
  const fs::path victim = tmp_.path() / "victim.txt";
  std::ofstream(victim) << "keep me";
  fs::create_directories(dir());
  // The name the temporary file once had.
  fs::create_symlink(victim, dir() / "host.json.tmp");
  fs::create_symlink(victim, dir() / "host.json");
  const fs::path fresh = tmp_.path() / "new" / "quorvane";
  // Covers a folder that already exists with links in it and one whose parent is missing as well.
  for (const fs::path& folder : {dir(), fresh}) {
    SCOPED_TRACE(folder.string());
    DesktopHostActivity host(folder);
    host.call("onSignInButtonClicked", {});
    EXPECT_TRUE(DesktopHostActivity(folder).signedIn());
    const fs::path file = folder / DesktopHostActivity::kFileName;
    // Must come before the permission check, because status follows links and would report the
    // target's mode.
    ASSERT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
  // Checked for the new folder alone, since the test created the other one itself with default
  // rights.
  EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_all);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
}

TEST_F(DesktopHostActivityTest, AnUnwritableFolderKeepsTheStateForTheSession) {
  std::ofstream(tmp_.path() / "file") << "x";
  // The parent is a regular file, so the folder cannot be created and every write fails.
  DesktopHostActivity host(tmp_.path() / "file" / "quorvane");
  host.call("onSignInButtonClicked", {});
  host.call("submitScoreOnGBoard", {10, std::string("Best Score")});
  // The answers come from memory, so a failed write does not undo the change.
  EXPECT_TRUE(host.signedIn());
  EXPECT_EQ(host.leaderboards().at("Best Score"), 10);
  EXPECT_EQ(warnings_.size(), 2u);  // one per change that could not be written
}

}  // namespace
