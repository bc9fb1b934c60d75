// Sound sources on the SDL2_mixer backend (SDL's dummy output, which keeps
// real time): one-shots overlap on a source, loops last until stopped, and
// the playing query follows the mixer's channels.
#include "desktop/mixer_audio_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sound/audio_source.h"
#include "platform/sound/audio_system.h"
#include "support/harness.h"

namespace {

qv::ClipPtr tone(const char* name, float seconds, int rate = qv::AudioClip::kDefaultSampleRate, float level = 0.3f,
                 float hz = 350) {
  std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  const float step = 2 * 3.14159265f * hz / static_cast<float>(rate);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = level * std::sin(static_cast<float>(i) * step);
  return std::make_shared<qv::AudioClip>(name, rate, std::move(s));
}

// What the mixer sends to the device, after every channel is summed.
struct Tap {
  std::vector<Sint16> samples;
  static void take(void* self, Uint8* stream, int length) {
    auto* t = static_cast<Tap*>(self);
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    t->samples.insert(t->samples.end(), s, s + length / 2);
  }
  int peak() const {
    int p = 0;
    for (Sint16 v : samples) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
  }
  // Sign changes per second of one channel (two per cycle of a tone).
  double crossingsPerSecond(int rate) const {
    int n = 0;
    for (std::size_t i = 2; i < samples.size(); i += 2) n += (samples[i] >= 0) != (samples[i - 2] >= 0);
    return static_cast<double>(n) / (static_cast<double>(samples.size()) / 2 / rate);
  }
};

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    try {
      auto m = std::make_unique<qv::MixerAudioBackend>();
      mixer = m.get();
      h.engine().get<qv::AudioSystem>().setBackend(std::move(m));
    } catch (const std::exception& e) {
      GTEST_SKIP() << e.what();
    }
    source = &h.engine().createObject("Speaker").addComponent<qv::AudioSource>();
  }
  // Real time passes for the mixer while the engine ticks.
  void wait(double seconds) {
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds * 1000);
    while (SDL_GetTicks() < end) {
      SDL_Delay(10);
      h.step();
    }
  }
  int playingChannels() const { return Mix_Playing(-1); }

  qvtest::Harness h;
  qv::MixerAudioBackend* mixer = nullptr;
  qv::AudioSource* source = nullptr;
};

TEST_F(MixerTest, OneShotsOverlapAndTheSourcePlaysWhileAnyDoes) {
  const auto blip = tone("blip", 0.25f);
  const auto longer = tone("long", 0.6f, 22050);  // another rate: converted on the way in
  source->playOneShot(blip);
  source->playOneShot(blip);
  source->playOneShot(longer);
  EXPECT_EQ(playingChannels(), 3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(mixer->cachedClipCount(), 2u);
  wait(0.45);
  EXPECT_EQ(playingChannels(), 1);
  EXPECT_TRUE(source->isPlaying());
  wait(0.5);
  EXPECT_EQ(playingChannels(), 0);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MixerTest, LoopsLastUntilStoppedAndStopEndsOneShotsToo) {
  source->clip = tone("engine", 0.1f);
  source->loop = true;
  source->play();
  source->playOneShot(tone("coin", 2.0f));
  wait(0.35);
  EXPECT_EQ(playingChannels(), 2);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(playingChannels(), 0);
}

TEST_F(MixerTest, BusyChannelsGrowInsteadOfCuttingSounds) {
  for (int i = 0; i < 40; ++i) source->playOneShot(tone("blip", 1.0f));
  EXPECT_EQ(playingChannels(), 40);
  EXPECT_GE(mixer->channelCount(), 40);
  // A finished channel is reused, and its old voice stays silent.
  source->stop();
  source->playOneShot(tone("short", 0.05f));
  EXPECT_TRUE(source->isPlaying());
  wait(0.2);
  EXPECT_FALSE(source->isPlaying());
}

// The end-of-run count-up asks for its tick every frame while the crash still
// sounds: a few copies of the tick play, the oldest give way, and the sum
// stays under full scale.
TEST_F(MixerTest, ManyCopiesOfLoudClipsNeverClip) {
  Tap tap;
  Mix_SetPostMix(Tap::take, &tap);
  const auto tick = tone("tick", 0.3f, 22050, 0.6f);
  source->playOneShot(tone("crash", 1.0f, 22050, 1.0f, 90));
  for (int frame = 0; frame < 60; ++frame) {
    source->playOneShot(tick);
    EXPECT_LE(playingChannels(), qv::MixerAudioBackend::kMaxCopiesOfAClip + 1);
    EXPECT_LE(mixer->worstCasePeak(), qv::MixerAudioBackend::kHeadroom + 1e-3f);
    wait(1.0 / 60);
  }
  Mix_SetPostMix(nullptr, nullptr);
  ASSERT_FALSE(tap.samples.empty());
  EXPECT_LT(tap.peak(), 32000);
  EXPECT_GT(tap.peak(), 8000) << "the mix should still be heard";
  source->stop();
  source->playOneShot(tick);
  EXPECT_FLOAT_EQ(mixer->mixGain(), 1) << "a lone tick plays at its own level";
}

TEST_F(MixerTest, CopiesOfOneClipTogetherAreNoLouderThanOne) {
  const auto tick = tone("tick", 1.0f, 22050, 0.3f);
  auto peakOf = [&](int copies) {
    Tap tap;
    Mix_SetPostMix(Tap::take, &tap);
    for (int i = 0; i < copies; ++i) source->playOneShot(tick);
    wait(0.2);
    Mix_SetPostMix(nullptr, nullptr);
    source->stop();
    return tap.peak();
  };
  const int one = peakOf(1);
  ASSERT_GT(one, 5000);
  EXPECT_LE(peakOf(3), one + one / 20);
}

TEST_F(MixerTest, ALoopFollowsItsPitch) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS || channels != 2) GTEST_SKIP() << "the device is not 16-bit stereo";
  source->clip = tone("note", 1.0f, rate, 0.5f, 200);
  source->loop = true;
  source->play();
  wait(0.1);
  double heard[2] = {};
  for (int i = 0; i < 2; ++i) {
    source->setPitch(i == 0 ? 1.0f : 1.5f);
    wait(0.05);
    Tap tap;
    Mix_SetPostMix(Tap::take, &tap);
    wait(0.4);
    Mix_SetPostMix(nullptr, nullptr);
    heard[i] = tap.crossingsPerSecond(rate);
  }
  EXPECT_NEAR(heard[0], 400, 40);
  EXPECT_NEAR(heard[1] / heard[0], 1.5, 0.15);
}

TEST_F(MixerTest, EmptyClipsAndDisabledSourcesPlayNothing) {
  source->playOneShot(nullptr);
  source->playOneShot(std::make_shared<qv::AudioClip>("empty", 44100, std::vector<float>{}));
  EXPECT_FALSE(source->isPlaying());
  source->setEnabled(false);
  source->playOneShot(tone("blip", 0.5f));
  EXPECT_EQ(playingChannels(), 0);
}

}  // namespace

namespace {

// SDL's audio subsystem is started and stopped as often, whatever the other
// thread's opening did, and the device goes to one backend only.
TEST(MixerOpening, HandsTheDeviceOverOnceAndLeavesTheSubsystemAsItFoundIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "the audio subsystem is in use";
  struct Env {
    const char* driver;
    const char* file;  // SDL's disk output, or null
    bool opens;
  };
  const std::string driver = std::getenv("SDL_AUDIODRIVER");
  const Env cases[] = {
      {driver.c_str(), nullptr, true},
      {"disk", "/nonexistent-folder/audio.raw", false},  // the device fails on the other thread
      {"no-such-driver", nullptr, false},                // the subsystem fails on this one
  };
  for (const Env& c : cases) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    if (c.file) setenv("SDL_DISKAUDIOFILE", c.file, 1);
    {
      qv::MixerOpening opening;
      if (c.opens) {
        auto mixer = opening.take();
        ASSERT_TRUE(mixer);
        EXPECT_GT(mixer->channelCount(), 0);
        EXPECT_THROW((void)opening.take(), std::runtime_error);
      } else {
        try {
          (void)opening.take();
          ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find("no audio: "), std::string::npos) << e.what();
        }
        // A device that failed leaves the subsystem to the destructor, so a
        // caller can stop it after its first frame rather than wait for it.
        if (c.file) {
          EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        }
      }
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    unsetenv("SDL_DISKAUDIOFILE");
  }
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  // An opening nobody took closes its device: the next one opens again.
  { qv::MixerOpening unused; }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  qv::MixerOpening again;
  EXPECT_TRUE(again.take());
}

}  // namespace
