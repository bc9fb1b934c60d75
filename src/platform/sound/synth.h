// Small sound synthesis for content and tests: tones, noise bursts and sweeps
// with an attack/decay/sustain/release envelope, so clips have real lengths.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sound/audio_clip.h"

namespace qv {

enum class Waveform { Sine, Square, Triangle, Saw };

// Times in seconds; sustain is a level 0..1 held from the end of the decay
// until `release` seconds before the end of the clip.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.02f;
  // Gain at time t of a clip `length` seconds long.
  [[nodiscard]] float gain(float t, float length) const noexcept;
};

struct SynthOptions {
  Envelope envelope{};
  float volume = 0.8f;  // peak amplitude
  int sampleRate = AudioClip::kDefaultSampleRate;
};

// All return a clip of exactly round(seconds x rate) samples. A negative or
// non-finite length or frequency is an error (std::invalid_argument).
ClipPtr synthTone(std::string name, float frequencyHz, float seconds, Waveform wave = Waveform::Sine,
                  const SynthOptions& options = {});
// White noise from a seeded generator (same seed, same clip).
ClipPtr synthNoise(std::string name, float seconds, std::uint32_t seed = 1, const SynthOptions& options = {});
// Frequency glides exponentially from `fromHz` to `toHz`.
ClipPtr synthSweep(std::string name, float fromHz, float toHz, float seconds, Waveform wave = Waveform::Sine,
                   const SynthOptions& options = {});

}  // namespace qv
