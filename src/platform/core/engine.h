// The engine: owns the scene's objects, runs the frame, and holds the services.
#pragma once

#include <cassert>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/name_index.h"
#include "platform/core/named_calls.h"
#include "platform/core/routine.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/time.h"

namespace qv {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine whose frame is running (the last one constructed).
  static Engine& current();
  static bool exists();

  // One frame of the engine contract; realDelta is wall-clock seconds.
  void tick(float realDelta);

  // ---- objects
  // A new live object in the running scene (during a scene build: part of it).
  GameObject& createObject(std::string name);
  // A blueprint for instantiate(); lives as long as the scene that made it.
  GameObject& createTemplate(std::string name);
  GameObject& instantiate(const GameObject& original);
  GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation);
  GameObject& instantiate(const GameObject& original, Transform* parent);
  // Removal takes effect at the end of the frame in which it is due.
  void destroy(GameObject& object, float delaySeconds = 0);
  void destroy(Component& component, float delaySeconds = 0);
  void dontDestroyOnLoad(GameObject& object);
  // First active live object with that name / tag, in creation order.
  [[nodiscard]] GameObject* find(std::string_view name) const;
  // The first live object (creation order) of that name for which pred holds, or null.
  template <class P>
  [[nodiscard]] GameObject* findNamed(std::string_view name, P&& pred) const {
    for (GameObject* o : names_.named(name))
      if (o->isLive() && pred(*o)) return o;
    return nullptr;
  }
  [[nodiscard]] GameObject* findWithTag(std::string_view tag) const;
  [[nodiscard]] std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  [[nodiscard]] T* findObjectOfType() const {
    for (Component* c : components_)
      if (c && c->isActiveAndEnabled())
        if (T* p = dynamic_cast<T*>(c)) return p;
    return nullptr;
  }
  [[nodiscard]] std::size_t liveObjectCount() const noexcept { return liveObjects_; }
  // Grows whenever an object is made or removed, or its name or tag changes.
  [[nodiscard]] std::uint64_t namingEpoch() const noexcept { return names_.version(); }
  // Components registered so far (scene loads, instantiations, additions): a
  // frame in which it grows made something.
  [[nodiscard]] std::uint64_t componentsRegistered() const noexcept { return registered_; }
  // The first live object (creation order) for which pred holds, or null.
  template <class P>
  [[nodiscard]] GameObject* findObject(P&& pred) const {
    for (const auto& o : objects_)
      if (o && o->isLive() && pred(*o)) return o.get();
    return nullptr;
  }
  // Visits every live object (creation order). Objects created by `f` are not visited.
  template <class F>
  void forEachObject(F&& f) const {
    const std::size_t n = objects_.size();
    for (std::size_t i = 0; i < n && i < objects_.size(); ++i)
      if (GameObject* o = objects_[i].get(); o && o->isLive()) f(*o);
  }
  // Visits every started component that is active and enabled and has the
  // callback bit (fixedUpdate, update, lateUpdate or onGUI), in registration
  // order. One enabled or disabled by a callback is visited or skipped as it
  // stands when its turn comes.
  template <class F>
  void forEachWith(std::uint32_t bit, F&& f) {
    DispatchList& list = lists_[listIndex(bit)];
    std::size_t i = 0;
    while (i < list.items.size()) {
      // Over many objects the pass waits on memory more than it computes, so the
      // component some turns ahead is asked for early, and once it is in, the
      // pose of its object (which most callbacks move or read).
      if (i + kAheadComponent < list.items.size()) __builtin_prefetch(list.items[i + kAheadComponent]);
      if (i + kAheadPose < list.items.size()) list.items[i + kAheadPose]->object_->transform().prefetchPose();
      Component* c = list.items[i];
      const std::uint64_t seq = c->seq_;
      const std::uint64_t version = list.version;
      assert(c->started_ && c->isActiveAndEnabled());
      f(*c);
      i = list.version == version ? i + 1 : list.after(seq);
    }
  }

  // ---- scenes
  SceneList& scenes() noexcept { return scenes_; }
  // Loads the first scene at once (no frame has run yet).
  bool start(std::string_view sceneName);
  bool start(int buildIndex = 0);
  // Takes effect at the end of the frame; an unknown name is logged and ignored.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  [[nodiscard]] const SceneInfo& activeScene() const noexcept { return scene_; }
  [[nodiscard]] bool isBuildingScene() const noexcept { return building_; }
  Event<const SceneInfo&, LoadSceneMode> sceneLoaded;

  // ---- time
  Time& time() noexcept { return time_; }
  [[nodiscard]] const Time& time() const noexcept { return time_; }
  void setTimeScale(float s) noexcept { time_.timeScale = s < 0 ? 0 : s; }

  // Grows whenever any transform changes, so that a query can skip re-reading
  // poses when nothing moved since it last looked. One count for the process:
  // a move then costs no look-up of its engine.
  [[nodiscard]] static std::uint64_t poseEpoch() noexcept { return poseEpoch_; }
  static void notePoseChange() noexcept { ++poseEpoch_; }

  // ---- named operations: the timer and messages (components reach the timer
  // through their own invoke calls)
  NamedCalls& namedCalls() noexcept { return namedCalls_; }
  bool sendMessage(GameObject& object, std::string_view op, std::optional<float> arg = std::nullopt,
                   bool requireReceiver = false) {
    return namedCalls_.sendMessage(object, op, arg, requireReceiver);
  }
  bool call(Component& target, std::string_view op, std::optional<float> arg = std::nullopt) {
    return namedCalls_.call(target, op, arg);
  }

  // ---- routines (components start and stop their own)
  RoutineScheduler& routines() noexcept { return routines_; }

  // ---- services and systems (typed; a test replaces any with a fake)
  template <class T>
  T& set(std::unique_ptr<T> s) {
    if constexpr (std::is_base_of_v<EngineSystem, T>) {
      // A replaced system must leave the frame before it is freed.
      if (T* old = services_.find<T>()) unregisterSystem(old);
      registerSystem(s.get());
    }
    return services_.set(std::move(s));
  }
  template <class T>
  [[nodiscard]] T* find() const {
    return services_.find<T>();
  }
  // The service, made with its default (engine-taking or plain) constructor on first use.
  template <class T>
  T& get() {
    if (T* p = services_.find<T>()) return *p;
    if constexpr (std::is_constructible_v<T, Engine&>)
      return set(std::make_unique<T>(*this));
    else
      return set(std::make_unique<T>());
  }

  // Frame-local bookkeeping for systems and the scenario runner.
  [[nodiscard]] long long frame() const noexcept { return time_.frameCount; }
  void requestQuit() noexcept { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const noexcept { return quitRequested_; }

 private:
  friend class GameObject;
  friend class Component;

  struct Removal {
    Ref<Object> what;
    GameObject* object = nullptr;
    Component* component = nullptr;
    double due = 0;
  };

  void activityChanged() noexcept { ++activity_; }
  void registerSystem(EngineSystem* s);
  void unregisterSystem(EngineSystem* s);
  void registerComponent(Component& c);
  // Puts the component on, or takes it off, the dispatch lists of its callbacks
  // to match its state; called wherever started, enabled, activity or removal change.
  void relist(Component& c);
  void unlist(Component& c);
  void runAwakeAndEnable(GameObject& o);
  void runStarts();
  bool runStartRound();
  void queueRemoval(const Removal& r, float delay);
  void processRemovals(bool all);
  void removeObjectNow(GameObject& o);
  void removeComponentNow(Component& c);
  void compact();
  void loadNow(int index);
  GameObject& cloneTree(const GameObject& original, Transform* parent, CloneMap& map);
  GameObject& instantiateTree(const GameObject& original, Transform* parent, const Vec3* position,
                              const Quat* rotation);

  // Started, active and enabled components by callback kind, so that a frame
  // touches only what takes part in it. Sorted by registration.
  struct DispatchList {
    std::vector<Component*> items;
    std::uint64_t version = 0;  // bumped on every change, so a walk can tell
    [[nodiscard]] std::size_t after(std::uint64_t seq) const;
    void insert(Component* c);
    void erase(Component* c);
  };
  static constexpr std::size_t kAheadComponent = 128;
  static constexpr std::size_t kAheadPose = 32;
  static constexpr std::uint32_t kListedBits[] = {kCbFixedUpdate, kCbUpdate, kCbLateUpdate, kCbGui};
  static constexpr std::size_t listIndex(std::uint32_t bit) {
    return bit == kCbFixedUpdate ? 0 : bit == kCbUpdate ? 1 : bit == kCbLateUpdate ? 2 : 3;
  }

  static Engine* current_;
  DispatchList lists_[4];
  std::vector<std::unique_ptr<GameObject>> objects_;
  NameIndex names_;  // every object in objects_, templates too
  std::vector<Component*> components_;  // creation order; null once removed
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;  // reused by runStarts, which never nests
  std::vector<Component*> startKeep_;
  std::uint64_t registered_ = 0;  // components registered so far, to see a start pass add some
  // Grows on every change that may enable a component (activity, enabled
  // flags, objects going live); with registered_ as they were when the last
  // start pass left only components that were not enabled.
  std::uint64_t activity_ = 0;
  std::uint64_t idleActivity_ = ~std::uint64_t{0};
  std::uint64_t idleRegistered_ = ~std::uint64_t{0};
  bool inStartPass_ = false;
  std::vector<Removal> startRemovals_;  // asked for by a start: done when that pass ends
  std::size_t liveObjects_ = 0;
  std::vector<Removal> removals_;
  std::vector<Removal> dueScratch_;        // processRemovals' list, kept for its capacity
  std::vector<GameObject*> treeScratch_;  // removeObjectNow's, likewise
  std::vector<GameObject*> instantiateScratch_;  // instantiateTree's, likewise
  CloneMap cloneScratch_;
  std::vector<EngineSystem*> systems_;
  ServiceTable services_;
  SceneList scenes_;
  SceneInfo scene_;
  std::optional<int> pendingLoad_;
  std::vector<GameObject*> buildList_;
  bool building_ = false;
  bool dirty_ = false;
  bool quitRequested_ = false;
  static inline std::uint64_t poseEpoch_ = 0;
  double accumulator_ = 0;
  Time time_;
  NamedCalls namedCalls_{time_};
  RoutineScheduler routines_{time_};
};

inline Engine& engine() { return Engine::current(); }

// A service of the running engine; the engine installs defaults for the core
// ones (memory settings, random numbers, system clock, Java bridge).
template <class T>
T& service() {
  T* p = Engine::current().find<T>();
  if (!p) throw std::logic_error("the engine has no such service installed");
  return *p;
}

}  // namespace qv
