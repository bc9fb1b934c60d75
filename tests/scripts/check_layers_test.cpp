// scripts/check-layers on small made-up trees, against the project's own layer order.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/harness.h"

namespace {

// Runs the check-layers script as a child process and compares its exit code and error text with
// what a given source tree should produce. The table test writes each row's files under src/ in a
// fresh temporary directory, then checkLayers builds the command line and packs the result into an
// Outcome. The test for a circular order passes a layer file of its own. The last test runs the
// script without arguments and looks at the exit status alone.
struct Outcome {
  int status = -1;
  std::string err;
};

// The directory must exist beforehand, because the shell opens err.txt in it before Python starts.
// The extra text goes in without quotes, so it can hold several arguments, and the caller quotes
// any path inside it.
Outcome checkLayers(const std::filesystem::path& dir, const std::string& extra = "") {
  const auto err = dir / "err.txt";
  const std::string cmd = "python3 '" QV_SOURCE_DIR "/scripts/check-layers' --src '" + (dir / "src").string() + "' " +
                          extra + " >/dev/null 2>'" + err.string() + "'";
  const int raw = std::system(cmd.c_str());
  std::ostringstream s;
  s << std::ifstream(err).rdbuf();
  // std::system gives a wait status rather than an exit code, so it has to be unpacked. A shell
  // that did not exit normally yields -1, which matches neither the 0 nor the 1 that the tests
  // expect.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, s.str()};
}

struct LayerCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // path under src/, text
  const char* complaint;                                   // nullptr: the tree is in order
};

// No row passes a layer file, so the folder names are judged by the project's own order, and a
// change there can call for a change here. Complaints are matched as substrings, which lets some
// rows stop before the quoted header.
const LayerCase kCases[] = {
    {"a folder includes one below it",
     {{"run/a.cpp", "#include \"core/b.h\"\n#include \"ads/c.h\"\n#include \"platform/d.h\"\n"}},
     nullptr},
    {"below means through the folders named too", {{"menus/a.cpp", "#include \"core/b.h\"\n"}}, nullptr},
    {"a file includes its neighbour without a folder", {{"run/a.cpp", "#include \"a.h\"\n"}, {"run/a.h", ""}}, nullptr},
    {"the engine layer keeps its services' libraries", {{"platform/a.cpp", "#include <curl/curl.h>\n"}}, nullptr},
    {"a folder includes one above it",
     {{"run/a.cpp", "// steering\n#include \"menus/car_selection.h\"\n"}},
     "src/run/a.cpp:2: run includes menus (\"menus/car_selection.h\"), which is above it"},
    {"side by side is not below", {{"shell/a.h", "#include \"run/b.h\"\n"}}, "src/shell/a.h:1: shell includes run"},
    {"a front end sees only the engine layer", {{"desktop/a.cpp", "#include \"core/b.h\"\n"}}, "src/desktop/a.cpp:1: desktop includes core"},
    {"a subfolder keeps its folder's place", {{"ads/extra/a.h", "#include \"shell/b.h\"\n"}}, "src/ads/extra/a.h:1: ads includes shell"},
    {"a subfolder with a line of its own has its own place",
     {{"ads/sdk/a.h", "#include \"ads/b.h\"\n"}},
     "src/ads/sdk/a.h:1: ads/sdk includes ads (\"ads/b.h\")"},
    {"an engine subsystem includes one above it",
     {{"platform/render/a.cpp", "#include \"platform/core/b.h\"\n#include \"platform/widgets/c.h\"\n"}},
     "src/platform/render/a.cpp:2: platform/render includes platform/widgets"},
    {"only the engine's services see their libraries",
     {{"platform/render/a.cpp", "#include <sqlite3.h>\n"}},
     "src/platform/render/a.cpp:1: platform/render must not include <sqlite3.h>"},
    {"game code never sees the window", {{"content/a.cpp", "  #  include <SDL.h>\n"}}, "src/content/a.cpp:1: content must not include <SDL.h>"},
    {"game code never sees the database", {{"core/a.cpp", "#include <sqlite3.h>\n"}}, "src/core/a.cpp:1: core must not include <sqlite3.h>"},
    {"the engine layer never draws", {{"platform/a.h", "#include <GL/gl.h>\n"}}, "src/platform/a.h:1: platform must not include <GL/gl.h>"},
    {"a new folder must be placed", {{"extras/a.h", ""}}, "src/extras/a.h: its folder has no place in the layer order"},
};

TEST(CheckLayers, NamesEachIncludeAgainstTheOrder) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    qvtest::TempDir dir;
    for (const auto& [path, text] : c.files) {
      const auto file = dir.path() / "src" / path;
      std::filesystem::create_directories(file.parent_path());
      // The temporary stream closes at the end of this statement, so the text is written out
      // before the script reads it.
      std::ofstream(file) << text;
    }
    const auto r = checkLayers(dir.path());
    if (!c.complaint) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find(c.complaint), std::string::npos) << r.err;
    }
  }
}

TEST(CheckLayers, RefusesAnOrderThatGoesRound) {
  qvtest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "src");
  // core names run as below it and run names core, so following core leads to run and back to
  // core. src/ is left empty so that no include can cause the failure.
  std::ofstream(dir.path() / "layers.txt") << "platform:\ncore: platform run\nrun: core\n";
  const auto r = checkLayers(dir.path(), "--layers '" + (dir.path() / "layers.txt").string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the order goes round: core -> run -> core"), std::string::npos) << r.err;
}

TEST(CheckLayers, TheSourceTreeIsInOrder) {
  const std::string cmd = "python3 '" QV_SOURCE_DIR "/scripts/check-layers'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
