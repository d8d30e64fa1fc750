#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace engine {

// Owns every object, the scenes, the clock, routines and delayed calls, and runs
// the frame. One engine is current at a time; creating one resets every static.
class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&)>;
  static constexpr int kBackgroundLoadFrames = 3;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  // --- objects
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  void destroy(GameObject& object);  // takes effect at the end of the frame; absent at once
  void destroyImmediate(GameObject& object);
  void dontDestroyOnLoad(GameObject& object);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;
  GameObject* findWithTag(const std::string& tag) const;  // active objects only
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  template <class T>
  T* findObjectOfType() const {
    for (Component* c : components_) {
      if (!c || c->gameObject().destroyed() || !c->gameObject().activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> found;
    for (Component* c : components_) {
      if (!c || c->gameObject().destroyed() || !c->gameObject().activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    }
    return found;
  }
  // Every live component, in creation order (entries may be null mid-frame).
  const std::vector<Component*>& components() const { return components_; }

  // --- scenes
  void registerScene(const std::string& name, SceneBuilder builder);
  bool hasScene(const std::string& name) const { return builders_.count(name) > 0; }
  void loadScene(const std::string& name);       // next frame
  void loadSceneAsync(const std::string& name);  // a few frames later
  bool sceneLoadPending() const { return !pendingScene_.empty(); }
  const std::string& sceneName() const { return sceneName_; }
  bool building() const { return building_; }

  // --- the frame
  void frame(double dt);

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Log& log() { return log_; }
  RandomSource& random() { return random_; }

  // --- services
  template <class T>
  T& addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    systemsByType_.clear();
    return ref;
  }
  // Components ask for their system every frame: each type's answer is kept
  // until the next system is added (none is ever taken away).
  template <class T>
  T* system() const {
    static_assert(std::is_base_of_v<EngineSystem, T>);
    for (const auto& [type, found] : systemsByType_) {
      if (type == &typeid(T)) return static_cast<T*>(found);
    }
    T* found = nullptr;
    for (auto& s : systems_) {
      if ((found = dynamic_cast<T*>(s.get()))) break;
    }
    systemsByType_.emplace_back(&typeid(T), found);
    return found;
  }

  // True in windowed runs: frames are drawn. Headless runs build nothing only drawing needs.
  bool drawsFrames() const {
    for (auto& s : systems_) {
      if (s->drawsFrames()) return true;
    }
    return false;
  }

  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void shutdown();  // once, before the engine goes away: lets systems sync

  // Runs one hook; anything it throws is logged naming component, object and hook.
  template <class F>
  void guarded(Component& component, const char* hook, F&& body) {
    try {
      body();
    } catch (const std::exception& e) {
      reportError(component, hook, e.what());
    } catch (...) {
      reportError(component, hook, "unknown exception");
    }
  }
  void reportError(Component& component, const char* hook, const std::string& what);

  // --- used by Component and GameObject
  RoutineId startRoutine(Component& owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutinesOf(const Component& owner);
  void invoke(Component& owner, const std::string& name, std::function<void()> handler, double seconds);
  void cancelInvoke(const Component& owner, const std::string& name);
  bool isInvoking(const Component& owner, const std::string& name) const;
  void componentAttached(Component& component);
  void activeChanged(GameObject& object, bool nowActive);
  void enabledChanged(Component& component);

 private:
  struct RunningRoutine {
    RoutineId id;
    Routine::Handle handle;
    Component* owner;
    WeakLife life;
    double since;
    std::uint64_t frame;
  };
  struct DelayedCall {
    Component* owner;
    WeakLife life;
    std::string name;
    std::function<void()> handler;
    double due;
    std::uint64_t order;
  };

  void applyPendingSceneLoad();
  void startPending();
  void runPhysics();
  void runPass(void (Component::*hook)(), const char* name, Component::PassHook pass);
  void runDelayedCalls();
  void runRoutines();
  void flushDestroys();

  // Components whose onEnable ran, in creation order; the passes walk only these,
  // so switched-off courses cost nothing per frame. Enables during a pass wait in
  // pendingLive_ and join before the next pass.
  struct LiveEntry {
    std::uint64_t order;
    Component* component;
    std::uint8_t emptyHooks;  // the component's, kept here so a pass need not visit it
  };
  void setLive(Component& c, bool live);
  void mergePendingLive();

  void activateTree(GameObject& object);
  void deactivateTree(GameObject& object);
  void markDestroyed(GameObject& object);
  void removeNow(GameObject& object);
  // Runs a routine up to its next wait; false when it has ended.
  bool step(RunningRoutine& routine);

  Clock clock_;
  Log log_;
  RandomSource random_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  mutable std::vector<std::pair<const std::type_info*, EngineSystem*>> systemsByType_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  bool componentsDirty_ = false;
  std::vector<LiveEntry> live_;
  std::vector<Component*> pendingLive_;
  std::uint64_t nextComponentOrder_ = 1;
  std::vector<GameObject*> pendingDestroy_;

  std::map<std::string, SceneBuilder> builders_;
  std::string sceneName_;
  std::string pendingScene_;
  int pendingFrames_ = 0;
  int sceneId_ = 0;
  bool building_ = false;

  std::vector<RunningRoutine> routines_;
  RoutineId nextRoutineId_ = 1;
  std::vector<DelayedCall> delayedCalls_;
  std::uint64_t nextCallOrder_ = 0;

  bool quitRequested_ = false;
  bool shutDown_ = false;
};

inline Engine& engineOf(const Component& c) { return c.gameObject().engine(); }

}  // namespace engine
