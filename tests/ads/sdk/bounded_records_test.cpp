// The records that tests and the state dump read keep only their latest entries,
// so that a session of hours takes flat memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/sdk/ad_call_log.h"
#include "platform/services/analytics.h"
#include "platform/sound/audio_backend.h"
#include "platform/sound/audio_clip.h"

namespace {

struct Record {
  const char* what;
  std::size_t kept;
  // Adds entry number i; then the size, the dropped count and entry j's number.
  std::function<void(int)> add;
  std::function<std::size_t()> size;
  std::function<std::size_t()> dropped;
  std::function<int(std::size_t)> at;
};

TEST(BoundedRecords, KeepTheLatestInOrderAndCountTheRest) {
  qv::AdCallLog calls;
  qv::RecordingAnalytics analytics;
  qv::SilentAudioBackend audio;
  const auto clip = qv::AudioClip::silence("beep", 0.01f);
  const Record records[] = {
      {"ad calls", qv::AdCallLog::kKept, [&](int i) { calls.add("vantor", std::to_string(i)); },
       [&] { return calls.calls().size(); }, [&] { return calls.dropped(); },
       [&](std::size_t j) { return std::stoi(calls.calls()[j].call); }},
      {"analytics", qv::RecordingAnalytics::kKept, [&](int i) { analytics.customEvent(std::to_string(i), {}); },
       [&] { return analytics.events().size(); }, [&] { return analytics.dropped(); },
       [&](std::size_t j) { return std::stoi(analytics.events()[j].name); }},
      {"audio plays", qv::SilentAudioBackend::kKeptPlays,
       [&](int i) {
         qv::VoiceRequest r;
         r.clip = clip;
         r.sourceName = std::to_string(i);
         audio.startVoice(r);
         audio.advanceTo(i * 0.1);  // the voices end; only the record stays
       },
       [&] { return audio.plays().size(); }, [&] { return audio.droppedPlays(); },
       [&](std::size_t j) { return std::stoi(audio.plays()[j].source); }},
  };
  for (const Record& r : records) {
    SCOPED_TRACE(r.what);
    const int total = static_cast<int>(5 * r.kept + 7);
    for (int i = 0; i < total; ++i) {
      r.add(i);
      ASSERT_LE(r.size(), 2 * r.kept);
    }
    const std::size_t n = r.size();
    EXPECT_GE(n, r.kept);
    EXPECT_EQ(n + r.dropped(), static_cast<std::size_t>(total));
    // The newest is last and the kept ones run on without a gap.
    EXPECT_EQ(r.at(n - 1), total - 1);
    EXPECT_EQ(r.at(0), total - static_cast<int>(n));
  }
  // A short session keeps everything.
  qv::AdCallLog few;
  for (int i = 0; i < 10; ++i) few.add("adcolony", "load");
  EXPECT_EQ(few.calls().size(), 10u);
  EXPECT_EQ(few.dropped(), 0u);
}

}  // namespace
