// The sound backend on SDL2_mixer: every voice (one-shot or loop) gets its own
// mixer channel, so one-shots on one source overlap as they do on a phone.
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/sound/audio_backend.h"

namespace qv {

class MixerAudioBackend final : public AudioBackend {
 public:
  // Opens the mixer on the default device; throws std::runtime_error with
  // SDL's reason when there is no audio output.
  MixerAudioBackend();
  ~MixerAudioBackend() override;
  // On a device that MixerOpening opened.
  struct Opened {};
  explicit MixerAudioBackend(Opened);
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  VoiceId startVoice(const VoiceRequest& request) override;
  void stopVoice(VoiceId id) override;
  [[nodiscard]] bool isVoicePlaying(VoiceId id) const override;
  void setVoiceVolume(VoiceId id, float volume) override;
  void setVoicePitch(VoiceId id, float pitch) override;

  // At most this many copies of one clip sound at once; a further start
  // cuts the oldest copy (a count-up asks for its tick every frame). The
  // copies sounding together share the level of one.
  static constexpr int kMaxCopiesOfAClip = 3;
  // The loudest the mix may get: the peaks of every playing voice, each at
  // its volume, add up to no more than this share of full scale, so the sum
  // never clips whatever lines up.
  static constexpr float kHeadroom = 0.9f;
  // The gain every voice is played at now (1 until the mix would pass the headroom).
  [[nodiscard]] float mixGain() const noexcept { return gain_; }
  // The sum of the peaks of the playing voices at their volumes, after the gain.
  [[nodiscard]] float worstCasePeak() const;

  // Stops every voice (the window was minimised) or lets them go on.
  void pauseAll(bool paused);
  [[nodiscard]] int channelCount() const noexcept { return channels_; }
  [[nodiscard]] std::size_t cachedClipCount() const noexcept { return chunks_.size(); }

 private:
  void adopt();
  struct Chunk {
    ClipPtr clip;  // keeps the samples' owner alive as long as the chunk
    std::vector<Uint8> bytes;
    Mix_Chunk chunk{};
    float peak = 1;  // largest sample, as a share of full scale
  };
  // Reads a looping chunk at its own rate; runs on the audio thread.
  struct Pitch {
    const Sint16* samples = nullptr;
    std::size_t frames = 0;
    int channels = 2;
    double position = 0;
    std::atomic<float> rate{1};
  };
  struct Voice {
    int channel = -1;
    const Chunk* chunk = nullptr;
    float volume = 1;                // as asked, before the mix gain
    std::unique_ptr<Pitch> pitch;    // looping voices only
  };
  Chunk* chunkFor(const ClipPtr& clip);
  int freeChannel();
  void release(VoiceId id);
  void dropFinished();
  // A voice's volume before the mix gain, its clip's other copies counted.
  [[nodiscard]] float level(const Voice& v) const;
  // Works out the mix gain from what plays now and applies it to every channel.
  void balance();
  static void pitchEffect(int channel, void* stream, int length, void* state);

  int frequency_ = 0;
  Uint16 format_ = 0;
  int outChannels_ = 0;
  int channels_ = 0;
  VoiceId next_ = 1;
  std::unordered_map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
  float gain_ = 1;
  std::vector<VoiceId> owner_;                   // per mixer channel: the voice on it, 0 when none
  std::map<VoiceId, Voice> voices_;              // live voices, oldest first
};

// Opening the default device takes from a few to a hundred milliseconds (a
// sound server to reach, ALSA's configuration to read), so the window game
// opens it on a thread of its own while the window and its GL context start.
// SDL's audio subsystem is started and stopped on the thread that made this
// object; the other thread only opens the device.
class MixerOpening {
 public:
  MixerOpening();
  // A device that was opened but never taken is closed.
  ~MixerOpening();
  MixerOpening(const MixerOpening&) = delete;
  MixerOpening& operator=(const MixerOpening&) = delete;
  // Waits for the opening: the backend on the device, or std::runtime_error
  // with SDL's reason when there is no audio output. Once only. After a
  // failure the audio subsystem is stopped by the destructor: stopping it
  // waits for SDL's device-watching thread, which the caller may put off.
  std::unique_ptr<MixerAudioBackend> take();

 private:
  std::thread thread_;
  std::string error_;
  bool pending_ = false;  // the subsystem is up and no device was taken
};

}  // namespace qv
