// Sound clip storage and its two sample forms.
#include "platform/sound/audio_clip.h"

#include <cmath>
#include <stdexcept>

namespace qv {

namespace {
// Builds clips that hold their samples in one of two vectors, picked by the constructor and
// remembered in a flag that the read methods branch on. Both constructors pass the rate through
// checkedRate, so duration can divide by it without a zero test.
int checkedRate(int rate, const std::string& name) {
  if (rate < 1) throw std::invalid_argument("audio clip '" + name + "': sample rate must be at least 1");
  return rate;
}
}  // namespace

// Members initialise in declaration order, so the rate check quotes the filled name_; the
// parameter is already moved from.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(checkedRate(sampleRate, name_)), floats_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(checkedRate(sampleRate, name_)), int16_(true), pcm16_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::silence(std::string name, float seconds, int sampleRate) {
  if (!std::isfinite(seconds) || seconds < 0)
    throw std::invalid_argument("audio clip '" + name + "': length must be a finite number of seconds >= 0");
  // Must precede the product: a negative rate could round to a negative count, which the cast
  // turns into a huge size.
  checkedRate(sampleRate, name);
  auto n = static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::vector<float>(n, 0.0f));
}

std::size_t AudioClip::sampleCount() const noexcept { return int16_ ? pcm16_.size() : floats_.size(); }

float AudioClip::duration() const noexcept {
  return static_cast<float>(static_cast<double>(sampleCount()) / sampleRate_);
}

float AudioClip::sample(std::size_t i) const noexcept {
  // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just below 1.
  if (int16_) return i < pcm16_.size() ? static_cast<float>(pcm16_[i]) / 32768.0f : 0.0f;
  return i < floats_.size() ? floats_[i] : 0.0f;
}

}  // namespace qv
