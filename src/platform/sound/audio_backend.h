// Where sound goes: the desktop mixer, or a silent backend that keeps the same
// timing so that "is it still playing" answers alike headless and on a desktop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/audio_clip.h"

namespace qv {

using VoiceId = std::uint64_t;  // 0 is never a voice

struct VoiceRequest {
  std::uint64_t sourceId = 0;  // the AudioSource that asked
  std::string sourceName;      // its object's name, for logs and the play record
  ClipPtr clip;
  bool loop = false;
  bool oneShot = false;  // playOneShot rather than play
  float volume = 1;      // source volume x volume scale
  float pitch = 1;       // playback rate of a looping voice (an engine's note)
  long long frame = 0;   // the engine's frame when it was asked for
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a voice now; returns 0 when nothing could be played (no clip).
  virtual VoiceId startVoice(const VoiceRequest& request) = 0;
  virtual void stopVoice(VoiceId id) = 0;
  [[nodiscard]] virtual bool isVoicePlaying(VoiceId id) const = 0;
  virtual void setVoiceVolume(VoiceId /*id*/, float /*volume*/) {}
  // Changes the playback rate of a looping voice; one-shots keep theirs.
  virtual void setVoicePitch(VoiceId /*id*/, float /*pitch*/) {}
  // Real (unscaled) seconds since the engine started; called once a frame
  // before anything else of the frame touches sound, and before each request.
  virtual void advanceTo(double /*realSeconds*/) {}
};

// One play as the silent backend saw it.
struct PlayRecord {
  std::string clip;
  std::string source;
  bool oneShot = false;
  bool loop = false;
  float volume = 1;
  double time = 0;  // real seconds
  long long frame = 0;
};

// A voice the silent backend still plays.
struct PlayingVoice {
  std::string clip;
  std::string source;
  bool loop = false;
};

// Voices last their clip's duration in real time (a looping voice until
// stopped); nothing is heard.
class SilentAudioBackend : public AudioBackend {
 public:
  SilentAudioBackend() { voices_.reserve(16); }
  VoiceId startVoice(const VoiceRequest& request) override;
  void stopVoice(VoiceId id) override;
  [[nodiscard]] bool isVoicePlaying(VoiceId id) const override;
  void setVoiceVolume(VoiceId id, float volume) override;
  void advanceTo(double realSeconds) override;

  [[nodiscard]] double now() const noexcept { return now_; }
  [[nodiscard]] std::size_t playingVoiceCount() const;
  // The starts, in order, until cleared; a session of hours starts hundreds of
  // thousands, so only the latest are kept (between kKeptPlays and twice that).
  static constexpr std::size_t kKeptPlays = 4096;
  [[nodiscard]] const std::vector<PlayRecord>& plays() const noexcept { return plays_; }
  // How many of the oldest starts were let go.
  [[nodiscard]] std::size_t droppedPlays() const noexcept { return droppedPlays_; }
  // What plays now, in the order it started.
  [[nodiscard]] std::vector<PlayingVoice> playing() const;
  void clearPlays() {
    plays_.clear();
    droppedPlays_ = 0;
  }

 private:
  struct Voice {
    VoiceId id = 0;
    double end = 0;  // real seconds; ignored when looping
    bool loop = false;
    float volume = 1;
    ClipPtr clip;
    std::string source;
  };
  [[nodiscard]] const Voice* find(VoiceId id) const;
  double now_ = 0;
  VoiceId next_ = 1;
  // Only a handful play at once; a list in start order keeps its room, where a
  // map would allocate a node for every sound.
  std::vector<Voice> voices_;
  std::vector<PlayRecord> plays_;
  std::size_t droppedPlays_ = 0;
};

}  // namespace qv
