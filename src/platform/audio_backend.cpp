// The silent backend: voice lifetimes on the real-time clock, and a record of
// every play for tests and the scenario runner.
#include "platform/audio_backend.h"

#include <algorithm>

namespace qv {

VoiceId SilentAudioBackend::startVoice(const VoiceRequest& request) {
  if (!request.clip) return 0;
  VoiceId id = next_++;
  voices_[id] = Voice{now_ + request.clip->duration(), request.loop, request.volume, request.clip, request.sourceName};
  if (plays_.size() >= 2 * kKeptPlays) {
    const auto drop = plays_.size() - kKeptPlays;
    plays_.erase(plays_.begin(), plays_.begin() + static_cast<std::ptrdiff_t>(drop));
    droppedPlays_ += drop;
  }
  plays_.push_back(
      {request.clip->name(), request.sourceName, request.oneShot, request.loop, request.volume, now_, request.frame});
  return id;
}

void SilentAudioBackend::stopVoice(VoiceId id) { voices_.erase(id); }

bool SilentAudioBackend::isVoicePlaying(VoiceId id) const {
  auto it = voices_.find(id);
  if (it == voices_.end()) return false;
  // A voice is heard for [start, start + duration): a zero-length clip never plays.
  return it->second.loop || now_ < it->second.end;
}

void SilentAudioBackend::setVoiceVolume(VoiceId id, float volume) {
  auto it = voices_.find(id);
  if (it != voices_.end()) it->second.volume = volume;
}

void SilentAudioBackend::advanceTo(double realSeconds) {
  // The clock never runs backwards, whoever calls first.
  if (realSeconds <= now_) return;
  now_ = realSeconds;
  std::erase_if(voices_, [this](const auto& kv) { return !kv.second.loop && now_ >= kv.second.end; });
}

std::vector<PlayingVoice> SilentAudioBackend::playing() const {
  std::vector<std::pair<VoiceId, const Voice*>> live;
  for (const auto& [id, v] : voices_)
    if (isVoicePlaying(id)) live.emplace_back(id, &v);
  std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PlayingVoice> out;
  out.reserve(live.size());
  for (const auto& [id, v] : live) out.push_back({v->clip ? v->clip->name() : std::string(), v->source, v->loop});
  return out;
}

std::size_t SilentAudioBackend::playingVoiceCount() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [this](const auto& kv) { return isVoicePlaying(kv.first); }));
}

}  // namespace qv
