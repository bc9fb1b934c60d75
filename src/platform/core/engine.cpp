// The frame loop and the object and removal bookkeeping behind it.
#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/java_bridge.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"

namespace qv {

Engine* Engine::current_ = nullptr;

Engine::Engine() {
  current_ = this;
  // Room for a busy road's removals from the start: a list that first grows in
  // the middle of play allocates in a frame that made nothing.
  constexpr std::size_t kRemovals = 128;
  removals_.reserve(kRemovals);
  dueScratch_.reserve(kRemovals);
  set<SettingsStore>(std::make_unique<MemorySettings>());
  set<Random>(std::make_unique<Random>());
  set<Clock>(std::make_unique<SystemClock>());
  set<JavaBridge>(std::make_unique<JavaBridge>());
}

Engine::~Engine() {
  routines_.clear();
  // Children before parents, without callbacks: the process is going away.
  names_.clear();
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
  objects_.clear();
  services_.clear();
  if (current_ == this) current_ = nullptr;
}

Engine& Engine::current() {
  if (!current_) throw std::logic_error("no engine is running");
  return *current_;
}

bool Engine::exists() { return current_ != nullptr; }

// ------------------------------------------------------------------ frame

void Engine::tick(float realDelta) {
  // 1. Time. A long hitch counts as at most a third of a second of game time.
  if (realDelta < 0) realDelta = 0;
  time_.unscaledDeltaTime = realDelta;
  time_.unscaledTime += realDelta;
  const float scaled = std::min(realDelta, Time::kMaxDelta) * time_.timeScale;
  time_.deltaTime = scaled;
  time_.time += scaled;
  ++time_.frameCount;

  // 2. Components that have not started yet, before they take part in anything.
  runStarts();

  // 3. Fixed steps: gameplay forces first, then the physics step that reports contacts.
  accumulator_ += scaled;
  while (accumulator_ >= Time::kFixedDelta - 1e-7) {
    accumulator_ -= Time::kFixedDelta;
    time_.fixedTime += Time::kFixedDelta;
    time_.inFixedStep = true;
    time_.deltaTime = Time::kFixedDelta;
    forEachWith(kCbFixedUpdate, [](Component& c) { guarded(c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
    for (EngineSystem* s : systems_) s->physicsStep(Time::kFixedDelta);
    time_.inFixedStep = false;
    time_.deltaTime = scaled;
  }

  // 4. Input edges of this frame, so update() sees "went down this frame".
  for (EngineSystem* s : systems_) s->inputFrame();

  // 5. Per-frame game logic.
  forEachWith(kCbUpdate, [](Component& c) { guarded(c, "update", [&] { c.update(); }); });

  // 6. Timers after update, so a call scheduled in update with no delay runs
  //    this frame; then routines; then tweens move what update left.
  namedCalls_.runDue();
  routines_.resumeDue();
  for (EngineSystem* s : systems_) s->animate(scaled);

  // 7. Components created during this frame start before anything is drawn.
  runStarts();
  forEachWith(kCbLateUpdate, [](Component& c) { guarded(c, "lateUpdate", [&] { c.lateUpdate(); }); });

  // 8. Visibility and rendering see the final positions of the frame.
  for (EngineSystem* s : systems_) s->afterLateUpdate();

  // 9. Immediate GUI.
  for (EngineSystem* s : systems_) s->guiPass();

  // 10. Removals last, so that everything touched this frame was still alive;
  //     then screenshots, then a pending scene load.
  processRemovals(false);
  compact();
  for (EngineSystem* s : systems_) s->endFrame();
  if (pendingLoad_) {
    int idx = *pendingLoad_;
    pendingLoad_.reset();
    loadNow(idx);
  }
}

void Engine::runStarts() {
  // A start may create components: they start in the same pass (a bounded number
  // of rounds, in case every start makes another), so nothing created before the
  // frame is drawn misses its start.
  constexpr int kMaxRounds = 64;
  // What waits is a component not yet enabled; looking at each again every
  // frame costs a walk over all of them, so it is done only once something
  // could have changed that (an activity, an enabled flag, a registration).
  if (activity_ == idleActivity_ && registered_ == idleRegistered_) return;
  for (int round = 0; round < kMaxRounds && !pendingStart_.empty(); ++round)
    if (!runStartRound()) break;
}

bool Engine::runStartRound() {
  const std::uint64_t registeredBefore = registered_;
  const std::uint64_t activityBefore = activity_;
  startBatch_.clear();
  startBatch_.swap(pendingStart_);
  startKeep_.clear();
  inStartPass_ = true;
  for (Component* c : startBatch_) {
    if (!c || c->removing_ || !c->object_->isLive()) continue;
    if (!c->isActiveAndEnabled()) {
      startKeep_.push_back(c);  // starts when first enabled
      continue;
    }
    c->started_ = true;
    relist(*c);
    guarded(*c, "start", [&] { c->start(); });
  }
  inStartPass_ = false;
  startKeep_.insert(startKeep_.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(startKeep_);
  startBatch_.clear();
  // A removal asked for in start takes effect now, before the thing takes part in
  // the frame: an object that removes itself in start is never updated or drawn.
  if (!startRemovals_.empty()) {
    std::vector<Removal> now;
    now.swap(startRemovals_);
    for (const Removal& r : now) {
      if (!r.what) continue;
      if (r.object)
        removeObjectNow(*r.object);
      else
        removeComponentNow(*r.component);
    }
  }
  // Each component kept waiting was found not enabled in this state.
  idleActivity_ = activityBefore;
  idleRegistered_ = registeredBefore;
  return registered_ != registeredBefore;
}

// ---------------------------------------------------------------- objects

void Engine::registerSystem(EngineSystem* s) {
  systems_.push_back(s);
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

void Engine::unregisterSystem(EngineSystem* s) { std::erase(systems_, s); }

void Engine::registerComponent(Component& c) {
  c.engineIndex_ = components_.size();
  c.seq_ = ++registered_;
  components_.push_back(&c);
  // Builds the class's table of named operations now, while things are being
  // made anyway, rather than at its first use in the middle of a later frame.
  (void)c.ops();
  pendingStart_.push_back(&c);
}

std::size_t Engine::DispatchList::after(std::uint64_t seq) const {
  return static_cast<std::size_t>(
      std::upper_bound(items.begin(), items.end(), seq, [](std::uint64_t s, const Component* c) { return s < c->seq_; }) -
      items.begin());
}

void Engine::DispatchList::insert(Component* c) {
  ++version;
  // Starts come in registration order, so nearly every insert is at the end.
  if (items.empty() || items.back()->seq_ < c->seq_) {
    items.push_back(c);
    return;
  }
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(after(c->seq_)), c);
}

void Engine::DispatchList::erase(Component* c) {
  auto it = std::lower_bound(items.begin(), items.end(), c->seq_,
                             [](const Component* x, std::uint64_t s) { return x->seq_ < s; });
  if (it == items.end() || *it != c) return;
  ++version;
  items.erase(it);
}

void Engine::relist(Component& c) {
  const bool want = c.started_ && c.isActiveAndEnabled();
  const std::uint32_t mask = c.callbackMask();
  for (std::size_t k = 0; k < std::size(kListedBits); ++k) {
    if (!(mask & kListedBits[k])) continue;
    const auto flag = static_cast<std::uint8_t>(1u << k);
    if (want && !(c.listed_ & flag)) {
      c.listed_ |= flag;
      lists_[k].insert(&c);
    } else if (!want && (c.listed_ & flag)) {
      c.listed_ &= static_cast<std::uint8_t>(~flag);
      lists_[k].erase(&c);
    }
  }
}

void Engine::unlist(Component& c) {
  for (std::size_t k = 0; k < std::size(kListedBits); ++k)
    if (c.listed_ & (1u << k)) lists_[k].erase(&c);
  c.listed_ = 0;
}

GameObject& Engine::createObject(std::string name) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *obj;
  o.engineIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
  names_.add(o);
  if (building_) {
    buildList_.push_back(&o);
  } else {
    o.live_ = true;
    ++liveObjects_;
    ++activity_;
  }
  return o;
}

GameObject& Engine::createTemplate(std::string name) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *obj;
  o.template_ = true;
  o.engineIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
  names_.add(o);
  return o;
}

GameObject& Engine::cloneTree(const GameObject& original, Transform* parent, CloneMap& map) {
  GameObject& copy = createObject(original.name_);
  copy.setTag(original.tag_);
  copy.layer_ = original.layer_;
  copy.active_ = original.active_;
  copy.live_ = false;  // callbacks only once the whole tree exists
  if (!building_) --liveObjects_;
  copy.transform_.localPos_ = original.transform_.localPos_;
  copy.transform_.localRot_ = original.transform_.localRot_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  if (parent) {
    copy.transform_.parent_ = parent;
    parent->children_.push_back(&copy.transform_);
  }
  copy.refreshActivity();
  map.add(&original, &copy);
  map.add(&original.transform_, &copy.transform_);
  copy.components_.reserve(original.components_.size());
  copy.transform_.children_.reserve(original.transform_.children_.size());
  for (auto& c : original.components_) {
    if (c->removing_) continue;
    auto clone = c->clone();
    clone->object_ = &copy;
    clone->started_ = clone->awoken_ = clone->enableNotified_ = false;
    map.add(c.get(), clone.get());
    copy.componentCallbacks_ |= clone->callbackMask();
    copy.components_.push_back(std::move(clone));
  }
  for (Transform* child : original.transform_.children_) cloneTree(child->gameObject(), &copy.transform_, map);
  return copy;
}

static void collectTree(GameObject& o, std::vector<GameObject*>& out) {
  o.walk([&](GameObject& g) { out.push_back(&g); });
}

GameObject& Engine::instantiateTree(const GameObject& original, Transform* parent, const Vec3* position,
                                    const Quat* rotation) {
  // The map and the tree's list are the engine's, lent for their capacity (a
  // spawn then allocates only for what it makes); a callback that instantiates
  // in turn gets lists of its own.
  CloneMap map = std::exchange(cloneScratch_, {});
  map.clear();
  GameObject& root = cloneTree(original, nullptr, map);
  // Placed before its callbacks run, so awake and onEnable see the final pose.
  if (parent) {
    root.transform_.setParent(parent, false);  // the original's local values, under the new parent
  } else {
    root.transform_.localPos_ = position ? *position : original.transform_.position();
    root.transform_.localRot_ = rotation ? *rotation : original.transform_.rotation();
    root.transform_.invalidatePose();
  }
  std::vector<GameObject*> tree = std::exchange(instantiateScratch_, {});
  tree.clear();
  collectTree(root, tree);
  for (GameObject* g : tree)
    for (auto& c : g->components_) c->remapRefs(map);
  cloneScratch_ = std::move(map);
  if (!building_) {  // else the scene build makes them live with the rest
    for (GameObject* g : tree) {
      g->live_ = true;
      ++liveObjects_;
      ++activity_;
      for (auto& c : g->components_) registerComponent(*c);
    }
    for (GameObject* g : tree) runAwakeAndEnable(*g);
  }
  instantiateScratch_ = std::move(tree);
  return root;
}

GameObject& Engine::instantiate(const GameObject& original, Transform* parent) {
  return instantiateTree(original, parent, nullptr, nullptr);
}

GameObject& Engine::instantiate(const GameObject& original) {
  return instantiateTree(original, nullptr, nullptr, nullptr);
}

GameObject& Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation) {
  return instantiateTree(original, nullptr, &position, &rotation);
}

void Engine::runAwakeAndEnable(GameObject& o) {
  if (!o.activeInHierarchy()) return;  // awake waits for the first activation
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.removing_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      guarded(c, "awake", [&] { c.awake(); });
    }
    if (c.enabled_ && !c.enableNotified_ && !c.removing_ && o.activeInHierarchy()) {
      c.enableNotified_ = true;
      guarded(c, "onEnable", [&] { c.onEnable(); });
    }
  }
}

void Engine::destroy(GameObject& o, float delay) {
  if (o.removing_) return;
  queueRemoval({Ref<Object>(&o), &o, nullptr, 0}, delay);
}

void Engine::destroy(Component& c, float delay) {
  if (c.removing_) return;
  queueRemoval({Ref<Object>(&c), nullptr, &c, 0}, delay);
}

void Engine::queueRemoval(const Removal& r, float delay) {
  if (inStartPass_ && !(delay > 0)) {
    startRemovals_.push_back(r);
    return;
  }
  Removal timed = r;
  timed.due = time_.time + std::max(0.0f, delay);
  removals_.push_back(timed);
}

void Engine::dontDestroyOnLoad(GameObject& o) { o.transform_.root().gameObject().dontDestroy_ = true; }

GameObject* Engine::find(std::string_view name) const {
  return findNamed(name, [](const GameObject& o) { return o.activeInHierarchy(); });
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o && o->isLive() && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && o->isLive() && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

void Engine::processRemovals(bool all) {
  // Removals asked for by onDestroy callbacks are handled in this same pass.
  // The list is the member's (for its capacity) unless a pass is already using it.
  std::vector<Removal> due = std::exchange(dueScratch_, {});
  struct GiveBack {
    std::vector<Removal>& due;
    std::vector<Removal>& keep;
    ~GiveBack() {
      due.clear();
      keep = std::move(due);
    }
  } giveBack{due, dueScratch_};
  while (!removals_.empty()) {
    due.clear();
    std::size_t w = 0;
    for (std::size_t i = 0; i < removals_.size(); ++i) {
      Removal& r = removals_[i];
      if (!r.what) continue;
      if (all || r.due <= time_.time + 1e-9)
        due.push_back(r);
      else
        removals_[w++] = r;
    }
    removals_.resize(w);
    if (due.empty()) return;
    for (const Removal& r : due) {
      if (!r.what) continue;  // went with an earlier one (a parent, or asked twice)
      if (r.object)
        removeObjectNow(*r.object);
      else
        removeComponentNow(*r.component);
    }
  }
}

void Engine::removeComponentNow(Component& c) {
  if (c.removing_) return;
  GameObject& o = *c.object_;
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    guarded(c, "onDisable", [&] { c.onDisable(); });
  }
  c.removing_ = true;
  unlist(c);
  routines_.stopOwnedBy(c);
  if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
  c.markRemoved();
  if (o.template_) {
    std::erase_if(o.components_, [&](auto& p) { return p.get() == &c; });
    return;
  }
  if (c.engineIndex_ < components_.size() && components_[c.engineIndex_] == &c) components_[c.engineIndex_] = nullptr;
  std::erase(pendingStart_, &c);
  dirty_ = true;
  std::erase_if(o.components_, [&](auto& p) { return p.get() == &c; });
}

void Engine::removeObjectNow(GameObject& root) {
  if (root.removing_) return;
  // A callback below may remove another tree, so the kept list is lent, not shared.
  std::vector<GameObject*> tree = std::exchange(treeScratch_, {});
  tree.clear();
  tree.reserve(16);
  collectTree(root, tree);
  // Children first, as their parents are still whole while they go.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject& g = **it;
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
      Component& c = *g.components_[i];
      if (c.removing_) continue;
      if (c.enableNotified_) {
        c.enableNotified_ = false;
        guarded(c, "onDisable", [&] { c.onDisable(); });
      }
    }
    g.removing_ = true;
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
      Component& c = *g.components_[i];
      if (c.removing_) continue;
      c.removing_ = true;
      unlist(c);
      routines_.stopOwnedBy(c);
      if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    }
  }
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject& g = **it;
    for (auto& c : g.components_) {
      c->markRemoved();
      if (!g.template_ && c->engineIndex_ < components_.size() && components_[c->engineIndex_] == c.get())
        components_[c->engineIndex_] = nullptr;
      std::erase(pendingStart_, c.get());
    }
    g.markRemoved();
    g.transform_.markRemoved();
    if (g.live_ && !g.template_) --liveObjects_;
    g.transform_.detachFromParent();
    std::size_t idx = g.engineIndex_;
    if (idx < objects_.size() && objects_[idx].get() == &g) {
      names_.remove(g);
      objects_[idx].reset();
    }
  }
  dirty_ = true;
  treeScratch_ = std::move(tree);
}

void Engine::compact() {
  namedCalls_.sweep(dirty_);
  if (!dirty_) return;
  dirty_ = false;
  std::size_t w = 0;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]) continue;
    components_[w] = components_[i];
    components_[w]->engineIndex_ = w;
    ++w;
  }
  components_.resize(w);
  w = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    if (w != i) objects_[w] = std::move(objects_[i]);
    objects_[w]->engineIndex_ = w;
    ++w;
  }
  objects_.resize(w);
}

// ----------------------------------------------------------------- scenes

bool Engine::start(std::string_view name) {
  auto idx = scenes_.resolve(name);
  if (!idx) {
    logError("unknown scene '" + std::string(name) + "'");
    return false;
  }
  loadNow(*idx);
  return true;
}

bool Engine::start(int index) {
  if (index < 0 || index >= scenes_.size()) {
    logError("no scene at position " + std::to_string(index));
    return false;
  }
  loadNow(index);
  return true;
}

void Engine::loadScene(std::string_view name) {
  auto idx = scenes_.resolve(name);
  if (!idx) {
    logError("loadScene: unknown scene '" + std::string(name) + "' ignored");
    return;
  }
  pendingLoad_ = *idx;
}

void Engine::loadScene(int index) {
  if (index < 0 || index >= scenes_.size()) {
    logError("loadScene: no scene at position " + std::to_string(index));
    return;
  }
  pendingLoad_ = index;
}

void Engine::loadNow(int index) {
  for (EngineSystem* s : systems_) s->sceneUnloading();
  // Everything that does not survive loads goes, with its callbacks.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (o && !o->removing_ && !o->transform_.parent() && !o->dontDestroy_) roots.push_back(o.get());
  for (GameObject* r : roots) removeObjectNow(*r);
  processRemovals(false);
  compact();

  scene_ = {scenes_.name(index), index};
  building_ = true;
  buildList_.clear();
  try {
    scenes_.builder(index)(*this);
  } catch (const std::exception& e) {
    logError("building scene '" + scene_.name + "' failed: " + e.what());
  }
  building_ = false;
  std::vector<GameObject*> built;
  built.swap(buildList_);
  for (GameObject* g : built) {
    g->live_ = true;
    ++liveObjects_;
    ++activity_;
    for (auto& c : g->components_) registerComponent(*c);
  }
  for (GameObject* g : built)
    if (g->isLive()) runAwakeAndEnable(*g);
  time_.levelLoadTime = time_.time;
  sceneLoaded.raise(scene_, LoadSceneMode::Single);
}

}  // namespace qv
