// Sound clips: immutable mono sample data shared between sources and the mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// Samples are stored either as floats in [-1, 1] or as 16-bit integers; a clip
// keeps whichever form it was made from so that the mixer can copy it as is.
class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  // A sample rate below 1 is an error (std::invalid_argument).
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);
  // Silence of the given length: for content that only needs a duration.
  static std::shared_ptr<const AudioClip> silence(std::string name, float seconds,
                                                  int sampleRate = kDefaultSampleRate);

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  [[nodiscard]] int sampleRate() const noexcept { return sampleRate_; }
  [[nodiscard]] std::size_t sampleCount() const noexcept;
  // Seconds: samples / rate.
  [[nodiscard]] float duration() const noexcept;
  [[nodiscard]] bool isInt16() const noexcept { return int16_; }
  // Either form read as a float in [-1, 1]; out of range reads 0.
  [[nodiscard]] float sample(std::size_t i) const noexcept;
  [[nodiscard]] const std::vector<float>& floatSamples() const noexcept { return floats_; }
  [[nodiscard]] const std::vector<std::int16_t>& int16Samples() const noexcept { return pcm16_; }

 private:
  std::string name_;
  int sampleRate_;
  bool int16_ = false;
  std::vector<float> floats_;
  std::vector<std::int16_t> pcm16_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace qv
