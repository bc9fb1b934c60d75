// The real quorvane program: its exit statuses and messages for a bad start.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/harness.h"

namespace {

// Starts the built program through the shell and checks its exit status, its standard output and
// its error output. Each test calls the fixture's run(), which sends both streams to files in the
// test's temporary folder, waits for the process to end and reads the files back into a Result.
// Scripts are written into the same folder before the run. Messages are matched as substrings, so
// text around them may change without breaking a test.
struct Result {
  // An exit status lies between 0 and 255, so -1 can't be mistaken for one.
  int status = -1;
  std::string out, err;
};

class QuorvaneBinary : public ::testing::Test {
 protected:
  // The arguments go into the command line unquoted, so the shell splits and expands them. The
  // case table relies on this for its quotes and its $(printf ...) rows, and callers must quote
  // their own paths. Each redirection truncates its file, so a second run in a test does not see
  // the first one's output.
  Result run(const std::string& args) {
    const auto outFile = dir.path() / "out.txt";
    const auto errFile = dir.path() / "err.txt";
    // The data folder is the test's own, so nothing lands in the user's.
    const std::string cmd = "XDG_DATA_HOME='" + dir.path().string() + "' '" + QV_BINARY + "' " + args + " >'" +
                            outFile.string() + "' 2>'" + errFile.string() + "' </dev/null";
    Result r;
    const int raw = std::system(cmd.c_str());
    // system() gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::filesystem::path& p) {
      std::ostringstream s;
      // Streaming an empty file sets the fail bit on s, but str() still gives the empty string
      // wanted here.
      s << std::ifstream(p).rdbuf();
      return s.str();
    };
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
  }
  qvtest::TempDir dir;
};

TEST_F(QuorvaneBinary, MalformedScriptNamesFileAndLineAndRunsNothing) {
  const auto script = dir.path() / "bad.qvs";
  std::ofstream(script) << "# QA\n0 dump\n2 tap\n3 fly away\n4 key Spcae\n";
  auto r = run("--headless --seconds 5 --script '" + script.string() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(script.string() + ":3: tap needs a name"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(script.string() + ":4: unknown command 'fly'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(script.string() + ":5: unknown key 'Spcae'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the script has 3 errors; nothing was run"), std::string::npos) << r.err;
}

TEST_F(QuorvaneBinary, AScriptOfManyBadLinesShowsTheFirstHundredAndCountsTheRest) {
  const auto script = dir.path() / "junk.qvs";
  {
    // The inner block closes the stream, so all 150 lines are on disk before the run.
    std::ofstream out(script);
    for (int i = 0; i < 150; ++i) out << "x\x1b[2J\n";  // with a terminal's clear-screen, escaped in the output
  }
  auto r = run("--headless --script '" + script.string() + "'");
  EXPECT_EQ(r.status, 2);
  // The doubled backslash makes the test look for the four visible characters \x1b, not for the
  // escape byte itself.
  EXPECT_NE(r.err.find(script.string() + ":100: bad time 'x\\x1b[2J'"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(script.string() + ":101:"), std::string::npos);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
  // 150 bad lines less the 100 shown leave 50, while the closing total still counts them all.
  EXPECT_NE(r.err.find("quorvane: 50 more bad lines not shown\nquorvane: the script has 150 errors; nothing was run"),
            std::string::npos)
      << r.err;
}

TEST_F(QuorvaneBinary, ExitStatusesForTheCommandLine) {
  struct Case {
    const char* args;
    int status;
    const char* message;  // in stdout for 0, else in stderr
  };
  // The --dt rows test both ends of the range: 0.0001 and 1 are accepted, 0.00009 and 1.5 are
  // refused.
  const Case cases[] = {
      {"--help", 0, "--headless"},
      {"--version", 0, "quorvane "},
      {"--version", 0, "\nfront ends: "},
      {"--headless --frobnicate", 2, "--frobnicate"},
      {"--headless --dt -1", 2, "--dt: expected seconds per frame from 0.0001 to 1"},
      {"--headless --dt 1e-300 --seconds 2", 2, "--dt: expected seconds per frame from 0.0001 to 1"},
      {"--headless --dt 0.00009", 2, "--dt: expected seconds per frame from 0.0001 to 1"},
      {"--headless --dt 1.5", 2, "--dt: expected seconds per frame from 0.0001 to 1"},
      {"--headless --dt 1 --seconds 2", 0, ""},
      {"--headless --dt 0.0001 --seconds 0.001", 0, ""},
      {"--headless --ad-server file:///etc/passwd", 2, "--ad-server: the ad server address must start with http"},
      {"--headless --ad-server 'http://a b'", 2, "--ad-server: the ad server address may not hold spaces"},
      {"--headless --ad-server http://", 2, "--ad-server: the ad server address has no host"},
      {"--headless --ad-server 'http://h/?q=1'", 2, "--ad-server: the ad server address may not hold spaces"},
      {"--headless --ad-server \"$(printf 'http://h/\\033[2J')\"", 2, "'http://h/\\x1b[2J'"},
      {"--headless --scene \"$(printf 'Main\\nMenu')\"", 2, "no scene named 'Main\\nMenu'"},
      {"--headless --script /dev/zero", 2, "/dev/zero: cannot read the script: line 1 is longer than 64 KiB"},
      {"--headless --screen 800", 2, "--screen: expected WIDTHxHEIGHT"},
      {"--headless --script", 2, "--script"},
      {"--headless --autopilot robot", 2, "--autopilot: expected nothing or 'human', got 'robot'"},
      {"--headless --scene highWayGameplay --seconds 1 --autopilot human", 0, ""},
      {"--headless --sample-every 5", 2, "--sample-every: goes with --stats"},
      {"--headless --stats --sample-every 0", 2, "--sample-every: expected seconds above 0"},
      {"--headless --set TotalCoins", 2, "--set: expected KEY=VALUE, got 'TotalCoins'"},
      {"--headless --set =5", 2, "--set: the key is empty"},
      {"--headless --set TotalCoins=int:x", 2, "--set TotalCoins: int: expected a whole number"},
      {"--set TotalCoins=5", 2, "--set: the headless runner's option"},
      {"--headless --allow-networks 3,x", 2, "--allow-networks: expected network numbers or names"},
      {"--headless --allow-networks 3,,4", 2, "got '' in '3,,4'"},
      {"--allow-networks 3,4,6", 2, "--allow-networks: a test switch of the headless runner"},
#ifdef QV_HAVE_DESKTOP
      {"--headless --screenshot shot.png", 2, "--screenshot: the headless runner draws nothing"},
      {"--at 2", 2, "--at: goes with --screenshot"},
      {"--screenshot shot.png --at -1", 2, "--at: expected seconds >= 0"},
#else
      {"", 1, "desktop front end is not built"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // An empty message is found at position 0 of whatever was printed, so those rows check the
    // status alone.
    EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.message), std::string::npos) << r.out << r.err;
  }
}

}  // namespace
