// The sound backend on SDL2_mixer: every voice (one-shot or loop) gets its own
// mixer channel, so one-shots on one source overlap as they do on a phone.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio_backend.h"

namespace qv {

class MixerAudioBackend final : public AudioBackend {
 public:
  // Opens the mixer on the default device; throws std::runtime_error with
  // SDL's reason when there is no audio output.
  MixerAudioBackend();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  VoiceId startVoice(const VoiceRequest& request) override;
  void stopVoice(VoiceId id) override;
  [[nodiscard]] bool isVoicePlaying(VoiceId id) const override;
  void setVoiceVolume(VoiceId id, float volume) override;

  // Stops every voice (the window was minimised) or lets them go on.
  void pauseAll(bool paused);
  [[nodiscard]] int channelCount() const noexcept { return channels_; }
  [[nodiscard]] std::size_t cachedClipCount() const noexcept { return chunks_.size(); }

 private:
  struct Chunk {
    ClipPtr clip;  // keeps the samples' owner alive as long as the chunk
    std::vector<Uint8> bytes;
    Mix_Chunk chunk{};
  };
  Mix_Chunk* chunkFor(const ClipPtr& clip);
  int freeChannel();

  int frequency_ = 0;
  Uint16 format_ = 0;
  int outChannels_ = 0;
  int channels_ = 0;
  VoiceId next_ = 1;
  std::unordered_map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
  std::vector<VoiceId> owner_;                  // per mixer channel: the voice on it, 0 when none
  std::unordered_map<VoiceId, int> channelOf_;  // live voices
};

}  // namespace qv
