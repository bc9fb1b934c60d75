// The analytics service: events kept for the dump, and on the desktop one JSON
// object a line in the data folder, with a broken file costing only a warning.
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/inspect.h"
#include "platform/core/log.h"
#include "support/harness.h"

namespace {

// Sends events through the in-memory recorder and the file-writing service, then reads them back
// from the inspection list or from disk. The file tests parse one JSON object per line, so a
// broken line makes the parse throw and fails the test, while a file that does not open gives an
// empty list. Separate service objects on one folder stand for separate launches. Warnings are
// collected where the file cannot be used, and the events must still be held in memory.
std::vector<nlohmann::json> lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(AnalyticsTest, TheDumpListsEveryEventWithItsParametersInOrder) {
  qv::RecordingAnalytics a;
  a.gameStart();
  a.customEvent("Level Win", {{"level", 2}, {"coin", 37}, {"time_elapsed", 1.5f}});
  // The registry holds a function, not a snapshot, so calling it now lists both events.
  const auto& read = qv::Inspect::lists().at("analytics");
  const auto records = read();
  ASSERT_EQ(records.size(), 2u);
  // An event is a record with its name first and its parameters second, the latter again a record
  // in the order given. std::get throws if a value has another type, so the types are checked too.
  const auto& win = std::get<qv::InspectValue::Record>(records[1].value());
  EXPECT_EQ(std::get<std::string>(win[0].value.value()), "Level Win");
  const auto& params = std::get<qv::InspectValue::Record>(win[1].value.value());
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0].name, "level");
  EXPECT_EQ(params[2].name, "time_elapsed");
  EXPECT_EQ(std::get<float>(params[2].value.value()), 1.5f);
}

TEST(AnalyticsTest, TheDesktopAppendsOneJsonLinePerEvent) {
  qvtest::TempDir dir;
  {
    qv::JsonlAnalytics a(dir.path());
    a.gameStart();
    // The quote and line break must be escaped: a raw line break would split the event over two
    // lines and neither half would parse.
    a.customEvent("Scene Change", {{"Scene Name", std::string("Main\"Menu\n")}, {"time_elapsed", 0.0f}});
  }
  {
    qv::JsonlAnalytics again(dir.path());  // a later launch adds to the file
    again.customEvent("Vantor Ads Callback", {{"AdUnitID_ANDROID", std::string("unit 1 Loaded")}});
  }
  const auto got = lines(dir.path() / qv::JsonlAnalytics::kFileName);
  // Two events from the first launch and one from the second: opening the file again must not
  // empty it.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0]["name"], qv::Analytics::kGameStart);
  EXPECT_EQ(got[1]["params"]["Scene Name"], "Main\"Menu\n");
  EXPECT_EQ(got[1]["params"]["time_elapsed"], 0.0);
  EXPECT_EQ(got[2]["params"]["AdUnitID_ANDROID"], "unit 1 Loaded");
  EXPECT_TRUE(got[2]["time_ms"].is_number_integer());
}

TEST(AnalyticsTest, AnUnwritableFolderKeepsTheEventsInMemoryWithAWarning) {
  qvtest::TempDir dir;
  // A regular file in the way blocks the folder whatever rights the test runs with, which removing
  // write permission would not do for root.
  std::ofstream(dir.path() / "blocked") << "a file where the folder should be";
  std::vector<std::string> warnings;
  auto old = qv::setLogSink([&](qv::LogLevel l, std::string_view m) {
    if (l == qv::LogLevel::Warning) warnings.emplace_back(m);
  });
  qv::JsonlAnalytics a(dir.path() / "blocked");
  a.gameStart();
  a.customEvent("Scene Change", {});
  qv::setLogSink(old);
  EXPECT_EQ(a.events().size(), 2u);
  // Two events but one warning: the failure is not reported again for the second event.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("analytics.jsonl"), std::string::npos);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

TEST(AnalyticsTest, TheFileRotatesPastItsLimitKeepingOneOlderFile) {
  qvtest::TempDir dir;
  const auto file = dir.path() / qv::JsonlAnalytics::kFileName;
  const auto older = dir.path() / "analytics.jsonl.1";
  const std::string pad(300, 'x');
  auto launch = [&](int events) {
    // The limit is 1000 bytes. Each launch is a new object, so the size already on disk has to
    // count towards it.
    qv::JsonlAnalytics a(dir.path(), 1000);
    for (int i = 0; i < events; ++i) a.customEvent("e", {{"pad", pad}});
  };
  // A line is about 340 bytes: two fit under 1000, the third starts a new file.
  launch(3);
  EXPECT_EQ(lines(older).size(), 2u);
  EXPECT_EQ(lines(file).size(), 1u);
  // Each launch finds one line in the file. Its first event makes two, its second moves that pair
  // to the older file and starts again with one, so the previous older pair is dropped and 3 of
  // the 13 events remain.
  for (int start = 0; start < 5; ++start) launch(2);  // 13 events in all
  EXPECT_EQ(lines(older).size(), 2u);
  EXPECT_EQ(lines(file).size(), 1u);
  EXPECT_FALSE(fs::exists(dir.path() / "analytics.jsonl.2"));
  // Checked after several rotations, so the mode holds for a file that rotation created.
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AnalyticsTest, ALinkPlantedAtTheFileIsNotFollowed) {
  qvtest::TempDir dir;
  const auto victim = dir.path() / "victim.txt";
  std::ofstream(victim) << "keep me";
  // The link's target is writable, so an ordinary open for appending would succeed and add to it.
  fs::create_symlink(victim, dir.path() / qv::JsonlAnalytics::kFileName);
  std::vector<std::string> warnings;
  auto old = qv::setLogSink([&](qv::LogLevel l, std::string_view m) {
    if (l == qv::LogLevel::Warning) warnings.emplace_back(m);
  });
  qv::JsonlAnalytics a(dir.path());
  a.gameStart();
  qv::setLogSink(old);
  // The event is kept in memory although the file was refused.
  EXPECT_EQ(a.events().size(), 1u);
  EXPECT_EQ(warnings.size(), 1u);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
}

}  // namespace
