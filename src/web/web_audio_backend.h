// The sound backend of the browser build on the page's Web Audio context.
// Voices keep the silent backend's timing, so "is it still playing" answers
// the same before the first tap has started the browser's sound as after it.
#pragma once

#include <unordered_map>

#include "platform/sound/audio_backend.h"

namespace qv {

class WebAudioBackend final : public SilentAudioBackend {
 public:
  WebAudioBackend() = default;
  ~WebAudioBackend() override;
  WebAudioBackend(const WebAudioBackend&) = delete;
  WebAudioBackend& operator=(const WebAudioBackend&) = delete;

  VoiceId startVoice(const VoiceRequest& request) override;
  void stopVoice(VoiceId id) override;
  void setVoiceVolume(VoiceId id, float volume) override;

  // Silent while the page is hidden; what loops goes on when it shows again.
  static void pauseAll(bool paused);

 private:
  int clipId(const ClipPtr& clip);

  std::unordered_map<const AudioClip*, std::pair<ClipPtr, int>> clips_;
  int nextClip_ = 1;
};

}  // namespace qv
