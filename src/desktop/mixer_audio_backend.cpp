// Clips are converted once to the device's format and cached by clip; the
// channel list grows when every channel is busy rather than cutting a sound.
#include "desktop/mixer_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/log.h"
#include "platform/math.h"

namespace qv {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
}  // namespace

MixerAudioBackend::MixerAudioBackend() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    throw std::runtime_error(std::string("no audio: ") + SDL_GetError());
  if (Mix_OpenAudio(AudioClip::kDefaultSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    const std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("no audio: " + why);
  }
  int freq = 0, chans = 0;
  Mix_QuerySpec(&freq, &format_, &chans);
  frequency_ = freq;
  outChannels_ = chans;
  channels_ = Mix_AllocateChannels(kInitialChannels);
  owner_.assign(static_cast<std::size_t>(channels_), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  chunks_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunkFor(const ClipPtr& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return &it->second->chunk;
  auto c = std::make_unique<Chunk>();
  c->clip = clip;
  const std::size_t n = clip->sampleCount();
  std::vector<Sint16> mono(n);
  for (std::size_t i = 0; i < n; ++i)
    mono[i] = clip->isInt16() ? clip->int16Samples()[i]
                              : static_cast<Sint16>(std::lround(clampf(clip->sample(i), -1, 1) * 32767.0f));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate(), format_, static_cast<Uint8>(outChannels_),
                        frequency_) < 0) {
    logError("sound: cannot convert the clip " + clip->name() + ": " + SDL_GetError());
    return nullptr;
  }
  cvt.len = static_cast<int>(n * sizeof(Sint16));
  c->bytes.resize(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(c->bytes.data(), mono.data(), n * sizeof(Sint16));
  cvt.buf = c->bytes.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    logError("sound: cannot convert the clip " + clip->name() + ": " + SDL_GetError());
    return nullptr;
  }
  c->bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  c->chunk.allocated = 0;
  c->chunk.abuf = c->bytes.data();
  c->chunk.alen = static_cast<Uint32>(c->bytes.size());
  c->chunk.volume = MIX_MAX_VOLUME;
  Mix_Chunk* out = &c->chunk;
  chunks_.emplace(clip.get(), std::move(c));
  return out;
}

int MixerAudioBackend::freeChannel() {
  for (int ch = 0; ch < channels_; ++ch)
    if (!Mix_Playing(ch)) return ch;
  if (channels_ >= kMaxChannels) return -1;
  const int old = channels_;
  channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
  owner_.resize(static_cast<std::size_t>(channels_), 0);
  return channels_ > old ? old : -1;
}

VoiceId MixerAudioBackend::startVoice(const VoiceRequest& request) {
  if (!request.clip || request.clip->sampleCount() == 0) return 0;
  Mix_Chunk* chunk = chunkFor(request.clip);
  if (!chunk) return 0;
  const int ch = freeChannel();
  if (ch < 0) {
    logWarning("sound: all " + std::to_string(channels_) + " channels busy; " + request.clip->name() + " dropped");
    return 0;
  }
  // The channel's previous voice (finished) reads as silent from now on.
  if (VoiceId old = owner_[static_cast<std::size_t>(ch)]) channelOf_.erase(old);
  Mix_Volume(ch, static_cast<int>(std::lround(clampf(request.volume, 0, 1) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(ch, chunk, request.loop ? -1 : 0) < 0) {
    logWarning(std::string("sound: cannot play ") + request.clip->name() + ": " + Mix_GetError());
    return 0;
  }
  const VoiceId id = next_++;
  owner_[static_cast<std::size_t>(ch)] = id;
  channelOf_[id] = ch;
  return id;
}

void MixerAudioBackend::stopVoice(VoiceId id) {
  auto it = channelOf_.find(id);
  if (it == channelOf_.end()) return;
  Mix_HaltChannel(it->second);
  owner_[static_cast<std::size_t>(it->second)] = 0;
  channelOf_.erase(it);
}

bool MixerAudioBackend::isVoicePlaying(VoiceId id) const {
  auto it = channelOf_.find(id);
  return it != channelOf_.end() && owner_[static_cast<std::size_t>(it->second)] == id && Mix_Playing(it->second);
}

void MixerAudioBackend::setVoiceVolume(VoiceId id, float volume) {
  if (auto it = channelOf_.find(id); it != channelOf_.end())
    Mix_Volume(it->second, static_cast<int>(std::lround(clampf(volume, 0, 1) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::pauseAll(bool paused) {
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace qv
