// Sound sources on the SDL2_mixer backend (SDL's dummy output, which keeps
// real time): one-shots overlap on a source, loops last until stopped, and
// the playing query follows the mixer's channels.
#include "desktop/mixer_audio_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "support/harness.h"

namespace {

qv::ClipPtr tone(const char* name, float seconds, int rate = qv::AudioClip::kDefaultSampleRate) {
  std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
  return std::make_shared<qv::AudioClip>(name, rate, std::move(s));
}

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
  const auto blip = tone("blip", 1.0f);
  for (int i = 0; i < 40; ++i) source->playOneShot(blip);
  EXPECT_EQ(playingChannels(), 40);
  EXPECT_GE(mixer->channelCount(), 40);
  // A finished channel is reused, and its old voice stays silent.
  source->stop();
  source->playOneShot(tone("short", 0.05f));
  EXPECT_TRUE(source->isPlaying());
  wait(0.2);
  EXPECT_FALSE(source->isPlaying());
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
