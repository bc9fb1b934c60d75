// Clip synthesis: oscillators and noise shaped by an envelope.
#include "platform/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/core/math.h"

namespace qv {

// Renders clips sample by sample as volume times envelope gain times a signal, which is either an
// oscillator read at a running phase or seeded random values. Tone and sweep share one loop and
// differ in the frequency function they hand it.
float Envelope::gain(float t, float length) const noexcept {
  if (t < 0 || t > length) return 0;
  float g = sustain;
  if (attack > 0 && t < attack) {
    g = t / attack;
  } else if (decay > 0 && t < attack + decay) {
    // Falls linearly from 1 to sustain: with attack 0.01, decay 0.1 and sustain 0.5, time 0.06
    // gives 0.75.
    g = 1.0f + (sustain - 1.0f) * ((t - attack) / decay);
  }
  float untilEnd = length - t;
  // Scales whatever stage is active, so a clip shorter than its release still fades out: 0.005 s
  // before the end of a 0.02 s release leaves a quarter.
  if (release > 0 && untilEnd < release) g *= untilEnd / release;
  return g;
}

namespace {

void check(const std::string& name, const char* what, float v) {
  // NaN compares false with everything, so the sign test alone would let it through.
  if (!std::isfinite(v) || v < 0)
    throw std::invalid_argument("synth '" + name + "': " + what + " must be a finite number >= 0");
}

std::size_t sampleCount(const std::string& name, float seconds, const SynthOptions& o) {
  check(name, "length", seconds);
  if (o.sampleRate < 1) throw std::invalid_argument("synth '" + name + "': sample rate must be at least 1");
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * o.sampleRate));
}

// One cycle of the waveform at phase p in [0, 1).
float oscillator(Waveform w, double p) {
  switch (w) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * kPi * p));
    case Waveform::Square:
      return p < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
      // Rises from -1 at phase 0 to 1 at 0.5, then falls back.
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Waveform::Saw:
      return static_cast<float>(2.0 * p - 1.0);
  }
  return 0;
}

template <class FreqAt>
ClipPtr oscillate(std::string name, float seconds, Waveform wave, const SynthOptions& o, FreqAt freqAt) {
  std::size_t n = sampleCount(name, seconds, o);
  std::vector<float> s(n);
  double phase = 0;
  const double dt = 1.0 / o.sampleRate;
  for (std::size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i * dt);
    s[i] = o.volume * o.envelope.gain(t, seconds) * oscillator(wave, phase);
    // Phase is accumulated rather than computed from t, so the wave stays continuous while the
    // frequency changes.
    phase += freqAt(t) * dt;
    // Keeps the phase in the range oscillator expects: 1.05 becomes 0.05.
    phase -= std::floor(phase);
  }
  return std::make_shared<const AudioClip>(std::move(name), o.sampleRate, std::move(s));
}

}  // namespace

ClipPtr synthTone(std::string name, float frequencyHz, float seconds, Waveform wave, const SynthOptions& options) {
  check(name, "frequency", frequencyHz);
  return oscillate(std::move(name), seconds, wave, options, [frequencyHz](float) { return frequencyHz; });
}

ClipPtr synthSweep(std::string name, float fromHz, float toHz, float seconds, Waveform wave,
                   const SynthOptions& options) {
  check(name, "start frequency", fromHz);
  check(name, "end frequency", toHz);
  // An exponential glide sounds even; it needs both ends above zero.
  const float lo = 1e-3f;
  // A zero start would divide by zero in the ratio below, so both ends are raised to at least
  // 0.001 Hz.
  const double a = std::max(fromHz, lo), b = std::max(toHz, lo);
  return oscillate(std::move(name), seconds, wave, options, [a, b, seconds](float t) {
    double u = seconds > 0 ? t / seconds : 0.0;
    // Equal times give equal ratios: 200 to 800 Hz passes 400 Hz halfway.
    return a * std::pow(b / a, u);
  });
}

ClipPtr synthNoise(std::string name, float seconds, std::uint32_t seed, const SynthOptions& options) {
  std::size_t n = sampleCount(name, seconds, options);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> s(n);
  const double dt = 1.0 / options.sampleRate;
  // Each sample draws one number even where the gain is 0, so changing the envelope does not shift
  // the noise sequence.
  for (std::size_t i = 0; i < n; ++i)
    s[i] = options.volume * options.envelope.gain(static_cast<float>(i * dt), seconds) * u(gen);
  return std::make_shared<const AudioClip>(std::move(name), options.sampleRate, std::move(s));
}

}  // namespace qv
