// Clip recipes: short effects from tones, sweeps and noise; two seamless loops.
#include "content/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sound/synth.h"

namespace content {
namespace {

// Effects are short and mono; half the CD rate keeps the loops small in memory.
constexpr int kRate = 22050;

qv::SynthOptions opts(float attack, float decay, float sustain, float release, float volume) {
  qv::SynthOptions o;
  o.envelope = {attack, decay, sustain, release};
  o.volume = volume;
  o.sampleRate = kRate;
  return o;
}

// Plays `parts` one after another.
qv::ClipPtr sequence(const char* name, std::initializer_list<qv::ClipPtr> parts) {
  std::vector<float> s;
  for (const auto& p : parts)
    for (std::size_t i = 0; i < p->sampleCount(); ++i) s.push_back(p->sample(i));
  return std::make_shared<const qv::AudioClip>(name, kRate, std::move(s));
}

// Sums `parts` sample by sample (the longest sets the length), then limits.
qv::ClipPtr layer(const char* name, std::initializer_list<qv::ClipPtr> parts) {
  std::size_t n = 0;
  for (const auto& p : parts) n = std::max(n, p->sampleCount());
  std::vector<float> s(n, 0.0f);
  for (const auto& p : parts)
    for (std::size_t i = 0; i < p->sampleCount(); ++i) s[i] += p->sample(i);
  for (float& v : s) v = std::clamp(v, -1.0f, 1.0f);
  return std::make_shared<const qv::AudioClip>(name, kRate, std::move(s));
}

// One second of an engine at a steady pace, to be played faster or slower: a
// growling fundamental and its octave, pulsed by the cylinders firing, over a
// little noise. Every part repeats a whole number of times a second, so the
// loop has no seam.
qv::ClipPtr engineLoop() {
  constexpr float kTwoPi = 6.28318531f;
  std::vector<float> s(kRate);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float saw = 2 * (t * 55 - std::floor(t * 55 + 0.5f));
    const float octave = std::sin(kTwoPi * 110 * t), sub = std::sin(kTwoPi * 27.5f * t);
    const float firing = 0.7f + 0.3f * std::sin(kTwoPi * 220 * t) * std::sin(kTwoPi * 13 * t);
    noise = noise * 1664525u + 1013904223u;
    const float hiss = (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f) * 0.08f;
    s[i] = (0.32f * saw + 0.22f * octave + 0.2f * sub) * firing + hiss;
  }
  return std::make_shared<const qv::AudioClip>("engineLoop", kRate, std::move(s));
}

SoundClips make() {
  using qv::Waveform;
  SoundClips c;
  c.click = qv::synthTone("click", 1400, 0.05f, Waveform::Square, opts(0.001f, 0.03f, 0.0f, 0.01f, 0.35f));
  c.slide =
      layer("slide", {qv::synthSweep("slideSweep", 250, 900, 0.3f, Waveform::Triangle, opts(0.01f, 0, 1, 0.12f, 0.5f)),
                      qv::synthNoise("slideAir", 0.3f, 7, opts(0.05f, 0, 1, 0.2f, 0.12f))});
  // A crash with weight: a deep boom that falls away, the crunch of metal,
  // and glass tinkling after it.
  c.crash = layer("crash",
                  {qv::synthSweep("crashBoom", 95, 28, 1.3f, Waveform::Sine, opts(0.002f, 0.5f, 0.35f, 0.6f, 0.55f)),
                   qv::synthNoise("crashCrunch", 0.7f, 3, opts(0.001f, 0.25f, 0.2f, 0.3f, 0.35f)),
                   qv::synthSweep("crashGrind", 220, 60, 0.8f, Waveform::Saw, opts(0.005f, 0.3f, 0.2f, 0.3f, 0.12f)),
                   sequence("crashGlass",
                            {qv::synthTone("gap", 1, 0.12f, Waveform::Sine, opts(0, 0, 0, 0, 0)),
                             qv::synthTone("glassA", 3520, 0.12f, Waveform::Triangle, opts(0.001f, 0.1f, 0, 0.02f, 0.08f)),
                             qv::synthTone("glassB", 4186, 0.1f, Waveform::Triangle, opts(0.001f, 0.08f, 0, 0.02f, 0.06f)),
                             qv::synthTone("glassC", 2960, 0.15f, Waveform::Triangle, opts(0.001f, 0.12f, 0, 0.03f, 0.05f))})});
  c.coin = sequence("coin",
                    {qv::synthTone("coinLow", 988, 0.07f, Waveform::Square, opts(0.001f, 0, 1, 0.005f, 0.3f)),
                     qv::synthTone("coinHigh", 1319, 0.22f, Waveform::Square, opts(0.001f, 0.15f, 0.2f, 0.05f, 0.3f))});
  c.powerUp = qv::synthSweep("powerUp", 330, 1500, 0.45f, Waveform::Square, opts(0.005f, 0, 1, 0.1f, 0.35f));
  // Loops start and end at full level with no envelope, so they repeat without a click.
  c.boostLoop = layer("boostLoop", {qv::synthTone("boostHum", 82.5f, 1.0f, Waveform::Saw, opts(0, 0, 1, 0, 0.35f)),
                                    qv::synthNoise("boostHiss", 1.0f, 11, opts(0, 0, 1, 0, 0.15f))});
  c.engineLoop = engineLoop();
  // A calm arpeggio: A minor over two bars, each note a soft triangle.
  std::vector<qv::ClipPtr> notes;
  static constexpr float kNotes[] = {220.0f, 261.63f, 329.63f, 261.63f, 196.0f, 246.94f, 293.66f, 246.94f};
  std::vector<float> s;
  for (float f : kNotes) {
    auto n = qv::synthTone("note", f, 0.5f, Waveform::Triangle, opts(0.01f, 0.2f, 0.5f, 0.1f, 0.25f));
    for (std::size_t i = 0; i < n->sampleCount(); ++i) s.push_back(n->sample(i));
  }
  c.backgroundLoop = std::make_shared<const qv::AudioClip>("backgroundLoop", kRate, std::move(s));
  return c;
}

}  // namespace

const SoundClips& soundClips() {
  static const SoundClips clips = make();
  return clips;
}

}  // namespace content
