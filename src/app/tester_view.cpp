// The tester's dump fields, read when the dump is made.
#include "app/tester_view.h"

#include <algorithm>

#include "ads/ad_engine.h"
#include "ads/sdk/vantor_ads_sdk.h"
#include "app/state_dump.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/sound/audio_system.h"
#include "platform/widgets/sprite.h"
#include "shell/ads_manager.h"

namespace qv {
namespace {

// Each component goes through floatJson, so 0.1f appears as 0.1 in the dump instead of its long
// double expansion.
nlohmann::json vec(Vec3 v) { return {floatJson(v.x), floatJson(v.y), floatJson(v.z)}; }

nlohmann::json ints(const std::vector<int>& v) { return v; }

// The look a press changes: a 3D button's material and texture, a widget's
// sprite texture.
nlohmann::json lookOf(const GameObject& o) {
  // The predicate accepts every renderer, so the first one found decides. A renderer is tried
  // before a sprite: an object with both reports its material, and one with neither gets null.
  if (const Renderer* r = o.findComponent<Renderer>([](const Renderer&) { return true; }))
    return {{"material", r->material().name}, {"texture", r->material().mainTexture()}};
  if (const Sprite* s = o.findComponent<Sprite>([](const Sprite&) { return true; })) return {{"texture", s->texture}};
  return nullptr;
}

// count is the number of objects sharing the watched name, so a reader can tell when this one was
// picked out of several.
nlohmann::json objectJson(const GameObject& o, int count) {
  const Transform& t = o.transform();
  return {{"position", vec(t.position())},
          {"rotation", vec(t.eulerAngles())},
          {"scale", vec(t.lossyScale())},
          {"active", o.activeInHierarchy()},
          {"activeSelf", o.activeSelf()},
          {"look", lookOf(o)},
          {"count", count}};
}

nlohmann::json formatJson(const std::vector<int>& priority, int index, int network, const std::vector<int>& allowed) {
  return {{"priority", ints(priority)}, {"index", index}, {"network", network}, {"allowed", ints(allowed)}};
}

}  // namespace

TesterView::TesterView() {
  // raised() drops an entry before adding one to a full list, so the size never passes kEventsKept
  // and this one allocation lasts.
  events_.reserve(kEventsKept);
  // The lambdas capture this, and this is also the key they are registered under. The destructor
  // must remove all five by the same key, or an event raised later would call into a destroyed
  // object.
  AdEngine::OnLoadingAd.add(this, [this] { raised("OnLoadingAd"); });
  AdEngine::OnAdLoaded.add(this, [this] { raised("OnAdLoaded"); });
  AdEngine::OnSorryPrompt.add(this, [this] { raised("OnSorryPrompt"); });
  AdEngine::OnInterLoadingAd.add(this, [this] { raised("OnInterLoadingAd"); });
  AdEngine::OnInterAdLoaded.add(this, [this] { raised("OnInterAdLoaded"); });
}

TesterView::~TesterView() {
  AdEngine::OnLoadingAd.remove(this);
  AdEngine::OnAdLoaded.remove(this);
  AdEngine::OnSorryPrompt.remove(this);
  AdEngine::OnInterLoadingAd.remove(this);
  AdEngine::OnInterAdLoaded.remove(this);
}

// Only the pointer is stored, so event must outlive the list; the constructor passes string
// literals.
void TesterView::raised(const char* event) {
  // When full, the oldest entry makes room: the 257th event since the last dump pushes out the
  // first and eventsDropped_ becomes 1.
  if (events_.size() >= kEventsKept) {
    events_.erase(events_.begin());
    ++eventsDropped_;
  }
  // An event can be raised while no engine exists; it is then recorded with frame 0.
  events_.push_back({event, Engine::exists() ? Engine::current().frame() : 0});
}

// Names keep the order in which they were first added. They are not looked up here, so a name may
// be watched before its object exists.
void TesterView::watch(const std::vector<std::string>& names) {
  for (const auto& n : names)
    if (std::find(watched_.begin(), watched_.end(), n) == watched_.end()) watched_.push_back(n);
}

void TesterView::addTo(nlohmann::json& j, Engine& e) {
  // Sounds: the silent backend keeps the record; a mixer has none.
  if (SilentAudioBackend* silent = e.get<AudioSystem>().silent()) {
    const auto& plays = silent->plays();
    // Starts are numbered from the beginning of the record, dropped ones included, so soundsSeen_
    // stays meaningful when the backend discards old entries.
    const std::size_t total = silent->droppedPlays() + plays.size();
    nlohmann::json started = nlohmann::json::array();
    // With soundsSeen_ 10, 14 dropped and 6 kept, total is 20 and first is 14: starts 14 to 19 are
    // listed from plays[0] to plays[5], and startedDropped is 4.
    const std::size_t first = std::max(soundsSeen_, silent->droppedPlays());
    for (std::size_t i = first; i < total; ++i) {
      const PlayRecord& p = plays[i - silent->droppedPlays()];
      started.push_back({{"clip", p.clip}, {"object", p.source}, {"frame", p.frame}, {"looped", p.loop}});
    }
    nlohmann::json playing = nlohmann::json::array();
    for (const PlayingVoice& v : silent->playing())
      playing.push_back({{"clip", v.clip}, {"object", v.source}, {"looped", v.loop}});
    j["sounds"] = {{"started", std::move(started)}, {"playing", std::move(playing)}};
    if (first > soundsSeen_) j["sounds"]["startedDropped"] = first - soundsSeen_;
    // Must follow the startedDropped calculation, which still needs the previous dump's value.
    soundsSeen_ = total;
  }

  if (!watched_.empty()) {
    nlohmann::json w = nlohmann::json::object();
    for (const auto& name : watched_) {
      const GameObject* found = nullptr;
      const GameObject* firstActive = nullptr;
      int count = 0;
      // The walk goes on after a match because count covers every object of that name, inactive
      // ones too.
      e.forEachObject([&](const GameObject& o) {
        if (o.name() != name) return;
        ++count;
        if (!found) found = &o;
        if (!firstActive && o.activeInHierarchy()) firstActive = &o;
      });
      // The object a press or find() would reach: the first active one.
      if (firstActive) found = firstActive;
      // Without an active match the first inactive one is shown; a name with no object at all
      // gives null, so each watched name has a key.
      w[name] = found ? objectJson(*found, count) : nlohmann::json(nullptr);
    }
    j["watch"] = std::move(w);
  }

  if (const Camera* cam = Camera::main()) {
    const Transform& t = cam->gameObject().transform();
    j["camera"] = {{"name", cam->gameObject().name()},
                   {"position", vec(t.position())},
                   {"rotation", vec(t.eulerAngles())},
                   {"fov", floatJson(cam->fieldOfView)}};
  } else {
    j["camera"] = nullptr;
  }

  // These two are static and are reported even when there is no AdEngine instance; the per-format
  // fields further down need one.
  nlohmann::json ads = {{"isInitializeAds", VantorAds::AdsManager::isInitializeAds},
                        {"is_ADC_Configured", AdEngine::is_ADC_Configured}};
  nlohmann::json events = nlohmann::json::array();
  for (const Raised& r : events_) events.push_back({{"event", r.event}, {"frame", r.frame}});
  ads["events"] = std::move(events);
  if (eventsDropped_) ads["eventsDropped"] = eventsDropped_;
  // What the player sees of the banner, as far as the test-mode SDK knows it.
  if (const auto* vantor = dynamic_cast<const TestVantorAdsSdk*>(e.find<VantorAdsSdk>()))
    ads["vantorBanner"] = {{"loaded", vantor->bannerIsLoaded()},
                           {"visible", vantor->bannerVisible()},
                           {"position", bannerPositionName(vantor->bannerPosition())}};
  // Cleared only after the events and the dropped count have been copied into ads, so the next
  // dump starts from here. clear() keeps the reserved capacity.
  events_.clear();
  eventsDropped_ = 0;
  // Without an instance the banner, interstitial, rewarded and flag keys are left out, not set to
  // null.
  if (const AdEngine* a = AdEngine::_instance.get()) {
    ads["banner"] = formatJson(a->bannerPriority, a->bannerPriorityIndex, a->bannerId, a->BannersdkArray);
    ads["interstitial"] = formatJson(a->fulladPriority, a->fullAdPriorityIndex, a->fullAdId, a->FullsdkArray);
    ads["rewarded"] = formatJson(a->videoadPriority, a->videoAdPriorityIndex, a->rewardAdId, a->RewardedsdkArray);
    ads["fulladType"] = a->fulladType;
    ads["is_banner"] = a->is_banner;
    ads["rewardedAd"] = a->rewardedAd;
    ads["AdcolReqFail"] = a->AdcolReqFail;
  }
  j["adEngine"] = std::move(ads);
}

}  // namespace qv
