// The silent backend: voice lifetimes on the real-time clock, and a record of
// every play for tests and the scenario runner.
#include "platform/sound/audio_backend.h"

#include <algorithm>

namespace qv {

VoiceId SilentAudioBackend::startVoice(const VoiceRequest& request) {
  if (!request.clip) return 0;
  VoiceId id = next_++;
  voices_.push_back({id, now_ + request.clip->duration(), request.loop, request.volume, request.clip, request.sourceName});
  if (plays_.capacity() < 2 * kKeptPlays) plays_.reserve(2 * kKeptPlays);
  if (plays_.size() >= 2 * kKeptPlays) {
    const auto drop = plays_.size() - kKeptPlays;
    plays_.erase(plays_.begin(), plays_.begin() + static_cast<std::ptrdiff_t>(drop));
    droppedPlays_ += drop;
  }
  plays_.push_back(
      {request.clip->name(), request.sourceName, request.oneShot, request.loop, request.volume, now_, request.frame});
  return id;
}

const SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void SilentAudioBackend::stopVoice(VoiceId id) {
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

bool SilentAudioBackend::isVoicePlaying(VoiceId id) const {
  const Voice* v = find(id);
  // A voice is heard for [start, start + duration): a zero-length clip never plays.
  return v && (v->loop || now_ < v->end);
}

void SilentAudioBackend::setVoiceVolume(VoiceId id, float volume) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  if (it != voices_.end()) it->volume = volume;
}

void SilentAudioBackend::advanceTo(double realSeconds) {
  // The clock never runs backwards, whoever calls first.
  if (realSeconds <= now_) return;
  now_ = realSeconds;
  std::erase_if(voices_, [this](const Voice& v) { return !v.loop && now_ >= v.end; });
}

std::vector<PlayingVoice> SilentAudioBackend::playing() const {
  // The list is in start order already.
  std::vector<PlayingVoice> out;
  for (const Voice& v : voices_)
    if (isVoicePlaying(v.id)) out.push_back({v.clip ? v.clip->name() : std::string(), v.source, v.loop});
  return out;
}

std::size_t SilentAudioBackend::playingVoiceCount() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return isVoicePlaying(v.id); }));
}

}  // namespace qv
