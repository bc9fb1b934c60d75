// Sound sources on the silent backend: durations in real time, overlapping
// one-shots, alternation by isPlaying, and disabled sources.
#include <gtest/gtest.h>

#include "platform/sound/audio_source.h"
#include "platform/sound/audio_system.h"
#include "platform/sound/synth.h"
#include "support/harness.h"

namespace {

// Plays sounds through qv::AudioSource on a stepped engine and checks them on the silent backend,
// which records each play. SetUp starts an empty scene. A test then creates sources by object
// name, triggers sounds, steps h and compares isPlaying() with the records from plays(). Sounds
// end only as frames are stepped, so a length in seconds becomes a fixed number of frames.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.addScene("S", [](qv::Engine&) {});
    h.start("S");
    h.step();
  }
  qv::AudioSource& source(const char* name) {
    return h.engine().createObject(name).addComponent<qv::AudioSource>();
  }
  const std::vector<qv::PlayRecord>& plays() { return h.engine().get<qv::AudioSystem>().silent()->plays(); }
  // Frames until `s` stops playing (capped), at the harness's frame time.
  int framesUntilSilent(qv::AudioSource& s, int cap = 600) {
    int n = 0;
    // The cap keeps a sound that never ends from hanging the test: 600 frames at 1/60 s are 10 s.
    while (s.isPlaying() && n < cap) {
      h.step();
      ++n;
    }
    return n;
  }
  qvtest::Harness h;
};

// The sound controller's rule: prefer source 0, use source 1 while 0 plays.
void alternate(qv::AudioSource& s0, qv::AudioSource& s1, const qv::ClipPtr& clip) {
  (s0.isPlaying() ? s1 : s0).playOneShot(clip, 1.0f);
}

TEST_F(AudioSourceTest, OneShotsAlternateWhileTheFirstSourcePlays) {
  auto& s0 = source("Src0");
  auto& s1 = source("Src1");
  auto click = qv::synthTone("click", 880, 0.25f);
  ASSERT_NEAR(click->duration(), 0.25f, 1e-4f);

  alternate(s0, s1, click);  // t = 0
  h.step(6);                 // 0.1 s: source 0 still sounds
  alternate(s0, s1, click);
  // Source 0 sounds until 0.25 s, so at 0.2 s the third click goes to source 1, on top of the one
  // it got at 0.1 s.
  h.step(6);  // 0.2 s
  alternate(s0, s1, click);
  // 16 frames make 0.267 s, past the end of the first click at 0.25 s. Source 1 still has clicks
  // ending at 0.35 s and 0.45 s.
  h.step(4);  // 0.267 s: the first click has ended
  EXPECT_FALSE(s0.isPlaying());
  EXPECT_TRUE(s1.isPlaying());
  alternate(s0, s1, click);

  std::vector<std::string> where;
  for (auto& p : plays()) where.push_back(p.source);
  EXPECT_EQ(where, (std::vector<std::string>{"Src0", "Src1", "Src1", "Src0"}));
  EXPECT_TRUE(plays().front().oneShot);
  EXPECT_EQ(plays().front().clip, "click");
}

struct Overlap {
  float firstLength, secondStart, secondLength;
};

class OverlapTest : public AudioSourceTest, public ::testing::WithParamInterface<Overlap> {};

TEST_P(OverlapTest, IsPlayingHoldsUntilTheLongestOneShotEnds) {
  const Overlap o = GetParam();
  auto& s = source("Src");
  const double t0 = h.engine().time().unscaledTime;
  s.playOneShot(qv::synthNoise("a", o.firstLength));
  h.seconds(o.secondStart);
  s.playOneShot(qv::synthNoise("b", o.secondLength));
  // Must be worked out after the wait and before stepping on, because it reads the current time as
  // the start of the second sound. First row: max(0.5, 0.1 + 0.2) gives 0.5 s after t0; second
  // row: max(0.2, 0.1 + 0.5) gives 0.6 s.
  const double end = std::max<double>(t0 + o.firstLength, h.engine().time().unscaledTime + o.secondLength);
  framesUntilSilent(s);
  const double stopped = h.engine().time().unscaledTime;
  EXPECT_GE(stopped, end - 1e-6);
  // The end is noticed only at a frame boundary, so it may be seen up to one frame late, but never
  // early.
  EXPECT_LT(stopped, end + qvtest::Harness::kDelta + 1e-6);
  EXPECT_EQ(plays().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, OverlapTest,
                         ::testing::Values(Overlap{0.5f, 0.1f, 0.2f},   // the first outlasts the second
                                           Overlap{0.2f, 0.1f, 0.5f},   // the second outlasts the first
                                           Overlap{0.3f, 0.0f, 0.3f}));  // same frame, same length

TEST_F(AudioSourceTest, SoundsKeepRealTimeWhileTheGameIsPaused) {
  auto& s = source("Src");
  s.playOneShot(qv::synthTone("t", 440, 0.2f));
  // Stops scaled time after the sound has begun; the frame count below holds only if sounds
  // advance by unscaled time.
  h.engine().setTimeScale(0);
  EXPECT_EQ(framesUntilSilent(s), 12);  // 0.2 s of frames at 1/60 s
}

TEST_F(AudioSourceTest, ADisabledSourcePlaysNothingAndDisablingStopsIt) {
  auto& s = source("Src");
  auto clip = qv::synthTone("t", 440, 1.0f);
  s.setEnabled(false);
  s.playOneShot(clip);
  // play() takes its clip from this field while playOneShot() gets one as an argument, so both
  // ways of starting are tried while disabled.
  s.clip = clip;
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(plays().empty());

  s.setEnabled(true);
  s.playOneShot(clip);
  s.play();
  ASSERT_TRUE(s.isPlaying());
  // Switches off the whole object rather than the component. Both the one-shot and the main clip
  // must end, which the voice count of 0 confirms.
  s.gameObject().setActive(false);
  EXPECT_FALSE(s.isPlaying());
  s.gameObject().setActive(true);
  EXPECT_FALSE(s.isPlaying()) << "re-enabling does not resume what was stopped";
  EXPECT_EQ(h.engine().get<qv::AudioSystem>().silent()->playingVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeLoopSoundsExactlyWhileEnabled) {
  auto& go = h.engine().createObject("Boost");
  // The object stays inactive during setup, so clip, loop and playOnAwake are all in place when
  // activation starts the sound.
  go.setActive(false);
  auto& s = go.addComponent<qv::AudioSource>();
  s.clip = qv::synthSweep("boost", 200, 400, 0.3f);
  s.loop = true;
  s.playOnAwake = true;
  go.setActive(true);
  h.seconds(1.0f);  // well past the clip's length
  EXPECT_TRUE(s.isPlaying());
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  s.setEnabled(true);
  EXPECT_TRUE(s.isPlaying());
  // One play comes from activation and one from re-enabling. The repeats of the 0.3 s loop during
  // the 1 s wait add no records.
  ASSERT_EQ(plays().size(), 2u);
  EXPECT_TRUE(plays()[1].loop);
  EXPECT_FALSE(plays()[1].oneShot);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipButLeavesOneShots) {
  auto& s = source("Src");
  s.clip = qv::synthTone("main", 440, 0.2f);
  s.playOneShot(qv::synthTone("long", 440, 1.0f));
  s.play();
  s.play();
  // Three starts leave two voices: the second play() replaces the voice of the first, and the
  // one-shot keeps its own.
  EXPECT_EQ(h.engine().get<qv::AudioSystem>().silent()->playingVoiceCount(), 2u);
  // stop() ends one-shots too. No frame has been stepped, so neither sound could have run out by
  // itself.
  s.stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ACopyDoesNotShareTheOriginalsSounds) {
  auto& s = source("Src");
  s.playOneShot(qv::synthTone("t", 440, 1.0f));
  auto& copy = h.engine().instantiate(s.gameObject());
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(copy.getComponent<qv::AudioSource>()->isPlaying());
}

TEST(Synth, ClipsHaveTheAskedLengthAndRejectBadInput) {
  qv::SynthOptions o;
  o.sampleRate = 8000;
  auto tone = qv::synthTone("t", 440, 0.5f, qv::Waveform::Square, o);
  EXPECT_EQ(tone->sampleCount(), 4000u);
  EXPECT_EQ(tone->sampleRate(), 8000);
  float peak = 0;
  for (float v : tone->floatSamples()) peak = std::max(peak, std::abs(v));
  EXPECT_LE(peak, o.volume + 1e-6f);
  // The lower bound catches a tone that is silent or far too quiet, which the upper bound alone
  // would let pass.
  EXPECT_GT(peak, 0.5f * o.volume);
  EXPECT_EQ(tone->sample(0), 0.0f) << "the attack starts from silence";

  // Noise built twice from equal arguments must match sample for sample.
  EXPECT_EQ(qv::synthNoise("n", 0.1f, 7)->floatSamples(), qv::synthNoise("n", 0.1f, 7)->floatSamples());
  EXPECT_THROW(qv::synthTone("bad", 440, -1), std::invalid_argument);
  EXPECT_THROW(qv::synthTone("bad", NAN, 1), std::invalid_argument);
  EXPECT_THROW(qv::AudioClip("bad", 0, std::vector<float>{}), std::invalid_argument);

  // Three samples at 100 per second last 0.03 s. 16-bit values are divided by 32768, so 16384
  // reads as 0.5 and -32768 as -1. Index 3 lies past the end and reads as 0 instead of failing.
  qv::AudioClip pcm("pcm", 100, std::vector<std::int16_t>{0, 16384, -32768});
  EXPECT_TRUE(pcm.isInt16());
  EXPECT_FLOAT_EQ(pcm.duration(), 0.03f);
  EXPECT_FLOAT_EQ(pcm.sample(1), 0.5f);
  EXPECT_FLOAT_EQ(pcm.sample(2), -1.0f);
  EXPECT_EQ(pcm.sample(3), 0.0f);
}

}  // namespace
