// Clips are converted once to the device's format and cached by clip; the
// channel list grows when every channel is busy rather than cutting a sound.
#include "desktop/mixer_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/math.h"

namespace qv {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
}  // namespace

namespace {

// Opens the mixer on the default device: empty, or the reason it cannot.
std::string openDevice() {
  if (Mix_OpenAudio(AudioClip::kDefaultSampleRate, AUDIO_S16SYS, 2, 1024) != 0)
    return std::string("no audio: ") + Mix_GetError();
  return {};
}

}  // namespace

MixerAudioBackend::MixerAudioBackend() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    throw std::runtime_error(std::string("no audio: ") + SDL_GetError());
  if (const std::string why = openDevice(); !why.empty()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error(why);
  }
  adopt();
}

MixerAudioBackend::MixerAudioBackend(Opened) { adopt(); }

void MixerAudioBackend::adopt() {
  int freq = 0, chans = 0;
  Mix_QuerySpec(&freq, &format_, &chans);
  frequency_ = freq;
  outChannels_ = chans;
  channels_ = Mix_AllocateChannels(kInitialChannels);
  owner_.assign(static_cast<std::size_t>(channels_), 0);
}

MixerOpening::MixerOpening() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("no audio: ") + SDL_GetError();
    return;
  }
  pending_ = true;
  thread_ = std::thread([this] { error_ = openDevice(); });
}

MixerOpening::~MixerOpening() {
  if (thread_.joinable()) thread_.join();
  if (!pending_) return;
  if (error_.empty()) Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<MixerAudioBackend> MixerOpening::take() {
  if (thread_.joinable()) thread_.join();
  if (!pending_) throw std::runtime_error(error_);
  // A failed opening keeps the subsystem up until it is destroyed.
  if (!error_.empty()) throw std::runtime_error(error_);
  pending_ = false;
  error_ = "no audio: the device was taken already";  // for a second take
  return std::make_unique<MixerAudioBackend>(MixerAudioBackend::Opened{});
}

MixerAudioBackend::~MixerAudioBackend() {
  // Playback reads straight from the bytes in chunks_, so channels are halted and the device
  // closed before those buffers go.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  chunks_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns null when conversion fails; nothing is cached then, so the next request for the clip
// tries again.
MixerAudioBackend::Chunk* MixerAudioBackend::chunkFor(const ClipPtr& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.get();
  auto c = std::make_unique<Chunk>();
  c->clip = clip;
  const std::size_t n = clip->sampleCount();
  std::vector<Sint16> mono(n);
  // Float samples are clamped before scaling, since 1.5 would become 49151 and not fit in a
  // Sint16.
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
  // SDL converts in place and needs len * len_mult bytes of room, even if the result turns out
  // shorter.
  c->bytes.resize(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(c->bytes.data(), mono.data(), n * sizeof(Sint16));
  cvt.buf = c->bytes.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    logError("sound: cannot convert the clip " + clip->name() + ": " + SDL_GetError());
    return nullptr;
  }
  // Trims the working room so that alen covers only converted sound.
  c->bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  // Zero tells the mixer that it does not own abuf; the bytes vector does, and must not be resized
  // from here on.
  c->chunk.allocated = 0;
  c->chunk.abuf = c->bytes.data();
  c->chunk.alen = static_cast<Uint32>(c->bytes.size());
  c->chunk.volume = MIX_MAX_VOLUME;
  // Measured after conversion: resampling rings at a square wave's edges and
  // lifts its peak above the clip's own.
  int peak = 0;
  if (format_ == AUDIO_S16SYS) {
    const auto* v = reinterpret_cast<const Sint16*>(c->bytes.data());
    for (std::size_t i = 0; i < c->bytes.size() / sizeof(Sint16); ++i) peak = std::max(peak, std::abs(static_cast<int>(v[i])));
  } else {
    // Other device formats cannot be read as Sint16, so the peak comes from the source samples
    // plus a quarter for ringing: 20000 counts as 25000.
    for (Sint16 v : mono) peak = std::max(peak, std::abs(static_cast<int>(v)));
    peak = std::min(32767, peak + peak / 4);
  }
  c->peak = static_cast<float>(peak) / 32767.0f;
  Chunk* out = c.get();
  chunks_.emplace(clip.get(), std::move(c));
  return out;
}

// Hands out the first idle channel, or grows the list when all are busy; -1 means no channel could
// be had.
int MixerAudioBackend::freeChannel() {
  for (int ch = 0; ch < channels_; ++ch)
    if (!Mix_Playing(ch)) {
      // The channel's previous voice (finished) reads as silent from now on.
      if (VoiceId old = owner_[static_cast<std::size_t>(ch)]) release(old);
      return ch;
    }
  if (channels_ >= kMaxChannels) return -1;
  const int old = channels_;
  channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
  owner_.resize(static_cast<std::size_t>(channels_), 0);
  // The old count is the index of the first new channel: growing from 16 to 32 returns 16.
  return channels_ > old ? old : -1;
}

// Forgets a voice without halting its channel; unknown ids are ignored.
void MixerAudioBackend::release(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  const int ch = it->second.channel;
  // Unregistering takes the audio lock, so the effect is done with its state.
  if (it->second.pitch) Mix_UnregisterAllEffects(ch);
  if (owner_[static_cast<std::size_t>(ch)] == id) owner_[static_cast<std::size_t>(ch)] = 0;
  voices_.erase(it);
}

void MixerAudioBackend::dropFinished() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    const VoiceId id = it->first;
    // Stepped forward first, because release() erases the entry the iterator would otherwise still
    // point at.
    ++it;
    if (!Mix_Playing(voices_.at(id).channel)) release(id);
  }
}

float MixerAudioBackend::level(const Voice& v) const {
  // Copies of one clip share one clip's level: a tick restarted every frame
  // over itself sounds as loud as one tick, not as a buzz over everything else.
  int copies = 0;
  for (const auto& [id, other] : voices_) copies += other.chunk == v.chunk ? 1 : 0;
  return std::clamp(v.volume, 0.0f, 1.0f) / static_cast<float>(std::max(1, copies));
}

float MixerAudioBackend::worstCasePeak() const {
  float sum = 0;
  for (const auto& [id, v] : voices_) sum += v.chunk->peak * level(v);
  return sum * gain_;
}

void MixerAudioBackend::balance() {
  float sum = 0;
  for (const auto& [id, v] : voices_) sum += v.chunk->peak * level(v);
  gain_ = sum > kHeadroom ? kHeadroom / sum : 1.0f;
  // Rounded down: the mixer's 128 volume steps must not add back what the
  // gain took off.
  for (const auto& [id, v] : voices_)
    Mix_Volume(v.channel, static_cast<int>(std::floor(level(v) * gain_ * MIX_MAX_VOLUME)));
}

VoiceId MixerAudioBackend::startVoice(const VoiceRequest& request) {
  if (!request.clip || request.clip->sampleCount() == 0) return 0;
  Chunk* chunk = chunkFor(request.clip);
  if (!chunk) return 0;
  // Finished voices go first so that they do not count as copies below.
  dropFinished();
  // Too many copies of this clip: the oldest gives way.
  int copies = 0;
  // The first match is taken as the oldest, which relies on voices_ iterating in rising id order.
  VoiceId oldest = 0;
  for (const auto& [id, v] : voices_)
    if (v.chunk == chunk && copies++ == 0) oldest = id;
  if (copies >= kMaxCopiesOfAClip) stopVoice(oldest);
  const int ch = freeChannel();
  if (ch < 0) {
    logWarning("sound: all " + std::to_string(channels_) + " channels busy; " + request.clip->name() + " dropped");
    return 0;
  }
  Voice voice;
  voice.channel = ch;
  voice.chunk = chunk;
  voice.volume = request.volume;
  Mix_Volume(ch, 0);  // set for real by balance(), once the voice counts
  if (Mix_PlayChannel(ch, &chunk->chunk, request.loop ? -1 : 0) < 0) {
    logWarning(std::string("sound: cannot play ") + request.clip->name() + ": " + Mix_GetError());
    // The voice is not yet in owner_ or voices_, so there is nothing to undo.
    return 0;
  }
  // Only looping voices on a 16-bit device get a pitch; for others request.pitch has no effect.
  if (request.loop && format_ == AUDIO_S16SYS) {
    voice.pitch = std::make_unique<Pitch>();
    voice.pitch->samples = reinterpret_cast<const Sint16*>(chunk->bytes.data());
    voice.pitch->channels = outChannels_;
    voice.pitch->frames = chunk->bytes.size() / sizeof(Sint16) / static_cast<std::size_t>(outChannels_);
    voice.pitch->rate = request.pitch;
    // The effect keeps a raw pointer to the Pitch, which stays put on the heap when the voice is
    // moved into voices_.
    Mix_RegisterEffect(ch, pitchEffect, nullptr, voice.pitch.get());
  }
  const VoiceId id = next_++;
  owner_[static_cast<std::size_t>(ch)] = id;
  voices_.emplace(id, std::move(voice));
  balance();
  return id;
}

// Called by the mixer while it fills its buffer. The rate is atomic because setVoicePitch() may
// change it meanwhile; the position is advanced only here.
void MixerAudioBackend::pitchEffect(int, void* stream, int length, void* state) {
  auto& p = *static_cast<Pitch*>(state);
  if (p.frames < 2) return;
  auto* out = static_cast<Sint16*>(stream);
  const int channels = p.channels;
  // Bytes to frames: 4096 bytes of 16-bit stereo are 1024 frames.
  const std::size_t frames = static_cast<std::size_t>(length) / sizeof(Sint16) / static_cast<std::size_t>(channels);
  const double rate = std::clamp(p.rate.load(std::memory_order_relaxed), 0.1f, 4.0f);
  // The chunk loops, so this reads it at its own position and rate and
  // writes over what the mixer took from it; volume and mixing follow.
  for (std::size_t f = 0; f < frames; ++f) {
    const auto i = static_cast<std::size_t>(p.position);
    // The last frame blends into the first, so the loop has no jump at its seam.
    const std::size_t j = i + 1 < p.frames ? i + 1 : 0;
    // At position 2.25, t is 0.25, so neighbours 100 and 200 give 125.
    const float t = static_cast<float>(p.position - static_cast<double>(i));
    for (int c = 0; c < channels; ++c) {
      const float a = p.samples[i * channels + c], b = p.samples[j * channels + c];
      out[f * channels + c] = static_cast<Sint16>(a + (b - a) * t);
    }
    p.position += rate;
    if (p.position >= static_cast<double>(p.frames)) p.position -= static_cast<double>(p.frames);
  }
}

void MixerAudioBackend::stopVoice(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  // Copied out because release() erases the entry, while the channel still has to be halted
  // afterwards.
  const int ch = it->second.channel;
  release(id);
  Mix_HaltChannel(ch);
  balance();
}

bool MixerAudioBackend::isVoicePlaying(VoiceId id) const {
  auto it = voices_.find(id);
  // The owner check keeps a reused channel from making an older voice look alive.
  return it != voices_.end() && owner_[static_cast<std::size_t>(it->second.channel)] == id &&
         Mix_Playing(it->second.channel);
}

void MixerAudioBackend::setVoiceVolume(VoiceId id, float volume) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  // This may release the very voice just changed, so the iterator must not be used after it.
  dropFinished();
  balance();
}

void MixerAudioBackend::setVoicePitch(VoiceId id, float pitch) {
  auto it = voices_.find(id);
  if (it != voices_.end() && it->second.pitch) it->second.pitch->rate.store(pitch, std::memory_order_relaxed);
}

// Paused channels still count as playing for Mix_Playing, so dropFinished() keeps their voices.
void MixerAudioBackend::pauseAll(bool paused) {
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace qv
