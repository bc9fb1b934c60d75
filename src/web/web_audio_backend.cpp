// Each clip is handed to the page once; each voice is one buffer source with
// its own gain, so one-shots on one source overlap as they do on a phone.
#include "web/web_audio_backend.h"

#include <emscripten/emscripten.h>

#include <vector>

namespace qv {

namespace {

// The page's side lives on Module.qvAudio (quorvane.html makes the context on
// the first tap, as browsers require); these only talk to it.
EM_JS(void, qvAudioClip, (int clip, const float* data, int count, int rate), {
  Module.qvAudio.clip(clip, HEAPF32.slice(data >> 2, (data >> 2) + count), rate);
});
EM_JS(void, qvAudioPlay, (double voice, int clip, int loop, double volume), {
  Module.qvAudio.play(voice, clip, !!loop, volume);
});
EM_JS(void, qvAudioStop, (double voice), { Module.qvAudio.stop(voice); });
EM_JS(void, qvAudioVolume, (double voice, double volume), { Module.qvAudio.volume(voice, volume); });
EM_JS(void, qvAudioPause, (int paused), { Module.qvAudio.pause(!!paused); });

}  // namespace

WebAudioBackend::~WebAudioBackend() = default;

int WebAudioBackend::clipId(const ClipPtr& clip) {
  auto it = clips_.find(clip.get());
  if (it != clips_.end()) return it->second.second;
  const int id = nextClip_++;
  clips_.emplace(clip.get(), std::pair{clip, id});
  if (clip->isInt16()) {
    std::vector<float> f(clip->sampleCount());
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = clip->sample(i);
    qvAudioClip(id, f.data(), static_cast<int>(f.size()), clip->sampleRate());
  } else {
    qvAudioClip(id, clip->floatSamples().data(), static_cast<int>(clip->sampleCount()), clip->sampleRate());
  }
  return id;
}

VoiceId WebAudioBackend::startVoice(const VoiceRequest& request) {
  const VoiceId id = SilentAudioBackend::startVoice(request);
  if (id && request.clip && request.clip->sampleCount() > 0)
    qvAudioPlay(static_cast<double>(id), clipId(request.clip), request.loop ? 1 : 0, request.volume);
  return id;
}

void WebAudioBackend::stopVoice(VoiceId id) {
  SilentAudioBackend::stopVoice(id);
  qvAudioStop(static_cast<double>(id));
}

void WebAudioBackend::setVoiceVolume(VoiceId id, float volume) {
  SilentAudioBackend::setVoiceVolume(id, volume);
  qvAudioVolume(static_cast<double>(id), volume);
}

void WebAudioBackend::pauseAll(bool paused) { qvAudioPause(paused ? 1 : 0); }

}  // namespace qv
