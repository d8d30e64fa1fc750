/*
 * Runs the game: it owns the objects and systems and calls component hooks in a fixed order each
 * frame. A component that becomes live is queued in pendingLive_, then merged by creation order
 * into live_, the list the passes walk. Destroying has two stages: a shared life flag is cleared
 * at once, and removeNow later runs the last hooks and frees the memory. Hooks may create, destroy
 * or switch off almost anything, so loops here use indices, ids or handles and check again after a
 * call.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
Engine* currentEngine = nullptr;
// Waits are compared with a little slack so that 120 frames of 1/60 s count as
// the 2 seconds they are, whatever rounding the sum collected.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Engine::Engine() {
  // A throw here leaves currentEngine pointing at the engine that already exists, since the
  // destructor does not run for an object whose constructor failed.
  if (currentEngine) throw std::logic_error("only one engine may exist at a time");
  currentEngine = this;
  resetAllStatics();
}

Engine::~Engine() {
  // Systems shut down first, then routines and delayed calls go while the components they point to
  // still exist. currentEngine is cleared last, so hooks run by the removals below can still reach
  // the engine.
  shutdown();
  for (auto& r : routines_) r.handle.destroy();
  routines_.clear();
  delayedCalls_.clear();
  // Roots first, in reverse creation order, so components go before the systems they use.
  while (!objects_.empty()) {
    // The newest object may be a child, so the climb to its root lets one removal take the whole
    // tree.
    GameObject& root = objects_.back()->transform().root().gameObject();
    markDestroyed(root);
    removeNow(root);
  }
  systems_.clear();
  systemsByType_.clear();
  currentEngine = nullptr;
}

Engine& Engine::current() {
  if (!currentEngine) throw std::logic_error("no engine exists");
  return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (auto& s : systems_) s->shutdown();
}

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  // Children take the parent's scene id, so an object created under a kept root is kept as well.
  object.sceneId_ = parent ? parent->sceneId_ : sceneId_;
  if (parent) object.transform().setParent(&parent->transform(), false);
  return object;
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> found;
  for (auto& o : objects_) {
    if (!o->transform().parent() && !o->destroyed()) found.push_back(o.get());
  }
  return found;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
  for (auto& o : objects_) {
    if (o->tag == tag && !o->destroyed() && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> found;
  for (auto& o : objects_) {
    if (o->tag == tag && !o->destroyed() && o->activeInHierarchy()) found.push_back(o.get());
  }
  return found;
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  // A scene load removes whole trees, judged by the root's id, so the marking starts at the root
  // even when a child is passed. Id 0 means the tree outlives scene loads.
  GameObject& root = object.transform().root().gameObject();
  std::vector<Transform*> stack{&root.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject().sceneId_ = 0;
    for (Transform* c : t->children()) stack.push_back(c);
  }
}

// Clearing the flags makes the subtree count as destroyed at once, though its memory stays valid
// until removeNow. removeNow relies on this having been done, because it finds dead routines and
// calls by their flag.
void Engine::markDestroyed(GameObject& object) {
  *object.life_ = false;
  for (Transform* c : object.transform().children()) markDestroyed(c->gameObject());
}

void Engine::destroy(GameObject& object) {
  // A second call does nothing, and neither does a call on a child whose parent was already
  // destroyed, as the parent's removal takes it along.
  if (object.destroyed()) return;
  markDestroyed(object);
  pendingDestroy_.push_back(&object);
}

void Engine::destroyImmediate(GameObject& object) {
  // An object still waiting in the queue is brought forward. One that is marked but not queued is
  // being removed already, or will go with its parent, so it is left alone.
  if (object.destroyed() &&
      std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &object) == pendingDestroy_.end()) {
    return;
  }
  pendingDestroy_.erase(std::remove(pendingDestroy_.begin(), pendingDestroy_.end(), &object),
                        pendingDestroy_.end());
  markDestroyed(object);
  removeNow(object);
}

// Disables and destroys the object and its subtree, then frees them.
void Engine::removeNow(GameObject& object) {
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
  // The whole subtree gets onDisable before any part of it gets onDestroy, so a hook can still
  // reach its neighbours while they switch off.
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->live_) {
        setLive(*c, false);
        guarded(*c, "onDisable", [&] { c->onDisable(); });
      }
    }
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      // A component that never ran awake gets no onDestroy, which keeps the two hooks paired.
      if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
    }
  }
  if (Transform* parent = object.transform().parent()) parent->detachChild(&object.transform());
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      auto it = std::find(components_.begin(), components_.end(), c.get());
      // Entries are set to null rather than erased, because a pass may be walking live_ by index
      // when a hook destroys something. flushDestroys closes the gaps later.
      if (it != components_.end()) *it = nullptr;
      componentsDirty_ = true;
      // The binary search works because live_ stays sorted by order, and an entry keeps its order
      // even after its component is set to null.
      auto live = std::lower_bound(live_.begin(), live_.end(), c->order_,
                                   [](const LiveEntry& e, std::uint64_t order) { return e.order < order; });
      if (live != live_.end() && live->component == c.get()) live->component = nullptr;
      std::erase(pendingLive_, c.get());
    }
    std::erase_if(pendingDestroy_, [o](GameObject* p) { return p == o; });
  }
  std::erase_if(routines_, [&](RunningRoutine& r) {
    if (alive(r.life)) return false;
    r.handle.destroy();
    return true;
  });
  std::erase_if(delayedCalls_, [](const DelayedCall& d) { return !alive(d.life); });
  // The memory goes last, once no list above still points into it.
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
    return std::find(subtree.begin(), subtree.end(), o.get()) != subtree.end();
  });
}

void Engine::flushDestroys() {
  // The loop does not pop the entry itself: removeNow erases it from the queue. Objects destroyed
  // by the hooks on the way join the queue and are handled in the same loop.
  while (!pendingDestroy_.empty()) {
    GameObject* o = pendingDestroy_.front();
    removeNow(*o);
  }
  if (componentsDirty_) {
    std::erase(components_, nullptr);
    componentsDirty_ = false;
  }
  std::erase_if(live_, [](const LiveEntry& e) { return !e.component || !e.component->live_; });
}

void Engine::setLive(Component& c, bool live) {
  c.live_ = live;
  // Switching off adds nothing to a list: the entry stays in live_, and the passes skip it by its
  // flag until flushDestroys drops it.
  if (live) pendingLive_.push_back(&c);
}

void Engine::mergePendingLive() {
  if (pendingLive_.empty()) return;
  for (Component* c : pendingLive_) {
    // The hooks already found empty are copied along, so a component switched on again is not
    // called for them once more.
    if (c->live_) live_.push_back({c->order_, c, c->emptyHooks_});
  }
  pendingLive_.clear();
  std::sort(live_.begin(), live_.end(), [](const LiveEntry& a, const LiveEntry& b) {
    return a.order < b.order || (a.order == b.order && a.component != nullptr && b.component == nullptr);
  });
  // A component switched off and on again within a frame is listed once.
  live_.erase(std::unique(live_.begin(), live_.end(),
                          [](const LiveEntry& a, const LiveEntry& b) { return a.order == b.order; }),
              live_.end());
}

// ---------------------------------------------------------------- activation

void Engine::componentAttached(Component& component) {
  component.order_ = nextComponentOrder_++;
  components_.push_back(&component);
  GameObject& object = component.gameObject();
  // While a scene is being built, no hooks run. applyPendingSceneLoad activates the new roots
  // afterwards, so awake can find objects that were created later in the builder.
  if (building_ || object.destroyed() || !object.activeInHierarchy()) return;
  WeakLife life = object.life();
  component.awoken_ = true;
  guarded(component, "awake", [&] { component.awake(); });
  if (!alive(life)) return;
  // Tested afresh because awake may have changed the enabled flag. If that already made the
  // component live, onEnable must not run twice.
  if (component.enabled_ && !component.live_ && object.activeInHierarchy()) {
    setLive(component, true);
    guarded(component, "onEnable", [&] { component.onEnable(); });
  }
}

void Engine::activeChanged(GameObject& object, bool nowActive) {
  if (building_) return;
  if (nowActive) {
    activateTree(object);
  } else {
    deactivateTree(object);
  }
}

void Engine::activateTree(GameObject& object) {
  if (object.destroyed() || !object.activeInHierarchy()) return;
  // A hook may destroy this object at once (a second copy of a kept service
  // removing itself), so its life is checked after every call.
  WeakLife life = object.life();
  // The index and the size are read anew each turn because a hook may add components. Those have
  // been through componentAttached, so the flags below keep their hooks from running twice.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.awoken_) {
      c.awoken_ = true;
      guarded(c, "awake", [&] { c.awake(); });
      if (!alive(life)) return;
    }
    if (c.enabled_ && !c.live_ && object.activeInHierarchy()) {
      setLive(c, true);
      guarded(c, "onEnable", [&] { c.onEnable(); });
      if (!alive(life)) return;
    }
  }
  // Hooks may move or destroy children, so the list is copied into handles first and each child is
  // checked before use.
  std::vector<Handle<GameObject>> children;
  for (Transform* child : object.transform().children()) children.emplace_back(child->gameObject());
  for (auto& child : children) {
    if (child.present() && child->activeSelf()) activateTree(*child);
  }
}

void Engine::deactivateTree(GameObject& object) {
  WeakLife life = object.life();
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.live_) {
      setLive(c, false);
      guarded(c, "onDisable", [&] { c.onDisable(); });
      if (!alive(life)) return;
    }
  }
  std::vector<Handle<GameObject>> children;
  for (Transform* child : object.transform().children()) children.emplace_back(child->gameObject());
  for (auto& child : children) {
    if (child.present()) deactivateTree(*child);
  }
}

void Engine::enabledChanged(Component& c) {
  GameObject& object = c.gameObject();
  // On an inactive object or one not yet awoken, the stored flag is enough: activateTree reads it
  // later.
  if (building_ || object.destroyed() || !object.activeInHierarchy() || !c.awoken_) return;
  if (c.enabled_ && !c.live_) {
    setLive(c, true);
    guarded(c, "onEnable", [&] { c.onEnable(); });
  } else if (!c.enabled_ && c.live_) {
    setLive(c, false);
    guarded(c, "onDisable", [&] { c.onDisable(); });
  }
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::loadScene(const std::string& name) {
  if (!hasScene(name)) throw std::invalid_argument("no scene named '" + name + "' is registered");
  // Only the request is noted here, so the calling hook finishes in its own scene. A later request
  // before the load replaces this one.
  pendingScene_ = name;
  pendingFrames_ = 0;
}

void Engine::loadSceneAsync(const std::string& name) {
  if (!hasScene(name)) throw std::invalid_argument("no scene named '" + name + "' is registered");
  pendingScene_ = name;
  pendingFrames_ = kBackgroundLoadFrames;
}

void Engine::applyPendingSceneLoad() {
  if (pendingScene_.empty()) return;
  // Each waiting frame uses up one count: a count of 3 lets three frames pass, and the scene is
  // built at the start of the fourth.
  if (pendingFrames_ > 0) {
    --pendingFrames_;
    return;
  }
  // The request is cleared before any hook or builder runs, so a load asked for during this one is
  // kept for a later frame.
  std::string name = std::exchange(pendingScene_, {});
  for (auto& s : systems_) s->sceneUnloading();

  std::vector<GameObject*> leaving;
  for (auto& o : objects_) {
    if (!o->transform().parent() && o->sceneId_ != 0) leaving.push_back(o.get());
  }
  // The leaving trees are marked together before the first is removed, so their last hooks see one
  // another as destroyed.
  for (GameObject* o : leaving) markDestroyed(*o);
  for (GameObject* o : leaving) removeNow(*o);
  std::erase(components_, nullptr);
  componentsDirty_ = false;

  ++sceneId_;
  sceneName_ = name;
  size_t firstNew = objects_.size();
  building_ = true;
  // A builder that throws a standard exception is logged, and the game goes on with the objects
  // made so far. building_ has to be reset in that case too, or no later hook would be activated.
  try {
    builders_.at(name)(*this);
  } catch (const std::exception& e) {
    log_.error("building scene '" + name + "' failed: " + e.what());
  }
  building_ = false;

  std::vector<Handle<GameObject>> fresh;
  for (size_t i = firstNew; i < objects_.size(); ++i) {
    if (!objects_[i]->transform().parent()) fresh.emplace_back(*objects_[i]);
  }
  for (auto& root : fresh) {
    if (root.present() && root->activeInHierarchy()) activateTree(*root);
  }
  for (auto& s : systems_) s->sceneLoaded();
}

// ---------------------------------------------------------------- the frame

void Engine::frame(double dt) {
  clock_.unscaledDeltaTime = static_cast<float>(dt);
  clock_.frameSeconds = dt;
  // Scaled and real time part here: with dt 0.02 and a timeScale of 0.5, time moves on by 0.01 and
  // realtimeSinceStartup by 0.02. At scale 0, game waits and physics stand still while real-time
  // waits go on.
  clock_.deltaTime = static_cast<float>(dt) * clock_.timeScale;
  clock_.realtimeSinceStartup += dt;
  clock_.time += static_cast<double>(clock_.deltaTime);
  ++clock_.frameCount;

  applyPendingSceneLoad();                                                  // 1. a requested load, then start
  startPending();
  runPhysics();                                                             // 2. fixed steps
  for (auto& s : systems_) s->dispatchInput();                              // 3. input
  runPass(&Component::update, "update", Component::kUpdate);                // 4. update
  runDelayedCalls();                                                        // 5. delayed calls, then routines
  runRoutines();
  runPass(&Component::lateUpdate, "lateUpdate", Component::kLateUpdate);    // 6. lateUpdate
  for (auto& s : systems_) s->render();                                     // 7. render, store flush
  for (auto& s : systems_) s->endOfFrame();
  flushDestroys();                                                          // 8. deferred destroys
}

void Engine::startPending() {
  bool again = true;
  // A start hook may bring further components to life, so the list is merged and walked again
  // until a round starts nothing. Those newcomers are then ready for this frame's update.
  while (again) {
    again = false;
    mergePendingLive();
    for (size_t i = 0; i < live_.size(); ++i) {
      Component* c = live_[i].component;
      if (!c || !c->live_ || c->started_ || c->gameObject().destroyed()) continue;
      // Set before the call, so a start that fails is not tried again.
      c->started_ = true;
      again = true;
      guarded(*c, "start", [&] { c->start(); });
    }
  }
}

void Engine::runPass(void (Component::*hook)(), const char* name, Component::PassHook pass) {
  // Merging happens before the walk and not during it. A component switched on by a hook waits in
  // pendingLive_, so the entries keep their places under the index.
  mergePendingLive();
  for (size_t i = 0; i < live_.size(); ++i) {
    Component* c = live_[i].component;
    if (!c || (live_[i].emptyHooks & pass) || !c->live_ || !c->started_ || c->gameObject().destroyed()) continue;
    guarded(*c, name, [&] { (c->*hook)(); });
    // A hook that destroyed its own object at once has cleared its entry.
    if (live_[i].component == c) live_[i].emptyHooks = c->emptyHooks_;
  }
}

void Engine::runPhysics() {
  clock_.fixedAccumulator += static_cast<double>(clock_.deltaTime);
  const double step = clock_.fixedDeltaTime;
  // The remainder carries over: with a step of 0.02 and 0.05 s collected, two steps run and 0.01
  // stays for the next frame. A step of zero or less would never use up the time, so it runs
  // nothing.
  while (step > 0 && clock_.fixedAccumulator + kTimeSlack >= step) {
    clock_.fixedAccumulator -= step;
    clock_.inFixedStep = true;
    runPass(&Component::fixedUpdate, "fixedUpdate", Component::kFixedUpdate);
    for (auto& s : systems_) s->physicsStep(clock_.fixedDeltaTime);
    clock_.inFixedStep = false;
  }
  // The slack can let a step run a hair early, which leaves a tiny negative rest.
  if (clock_.fixedAccumulator < 0) clock_.fixedAccumulator = 0;
}

void Engine::reportError(Component& component, const char* hook, const std::string& what) {
  log_.error(component.typeName() + "." + hook + " on '" + component.gameObject().path() + "': " + what);
}

// ---------------------------------------------------------------- routines and delayed calls

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
  // release hands the coroutine over to the engine, which must destroy it on each path where it
  // ends or is stopped.
  RunningRoutine r{nextRoutineId_++, routine.release(), &owner, owner.life(), 0, clock_.frameCount};
  if (!r.handle) return 0;
  // A routine that finishes before its first wait is never stored, yet its id is still returned.
  // Looking that id up later finds nothing and does no harm.
  if (step(r)) routines_.push_back(r);
  return r.id;
}

bool Engine::step(RunningRoutine& r) {
  r.handle.resume();
  auto& promise = r.handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      reportError(*r.owner, "routine", e.what());
    } catch (...) {
      reportError(*r.owner, "routine", "unknown exception");
    }
  }
  // The promise lives inside the coroutine frame, so the error is reported before the frame is
  // destroyed here.
  if (r.handle.done()) {
    r.handle.destroy();
    return false;
  }
  r.frame = clock_.frameCount;
  // The start of a wait is read from the clock that runRoutines will compare it with.
  r.since = promise.wait.kind == WaitKind::RealSeconds ? clock_.realtimeSinceStartup : clock_.time;
  return true;
}

void Engine::runRoutines() {
  // Routines started while this runs wait for a later frame.
  size_t count = routines_.size();
  std::vector<RoutineId> due;
  for (size_t i = 0; i < count; ++i) {
    RunningRoutine& r = routines_[i];
    // A routine stepped in this frame is passed over, so it advances at most once per frame here
    // and a next-frame wait really waits.
    if (!alive(r.life) || r.frame >= clock_.frameCount) continue;
    const WaitRequest& w = r.handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::GameSeconds: ready = clock_.time - r.since + kTimeSlack >= w.seconds; break;
      case WaitKind::RealSeconds: ready = clock_.realtimeSinceStartup - r.since + kTimeSlack >= w.seconds; break;
      case WaitKind::NextFrame:
      case WaitKind::None: ready = true; break;
    }
    if (ready) due.push_back(r.id);
  }
  for (RoutineId id : due) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RunningRoutine& r) { return r.id == id; });
    if (it == routines_.end() || !alive(it->life)) continue;
    // The routine is stepped as a copy, because its code may start others and so move the vector's
    // storage. It is then looked up again by id before the result is written back.
    RunningRoutine r = *it;
    bool running = step(r);
    it = std::find_if(routines_.begin(), routines_.end(), [id](const RunningRoutine& x) { return x.id == id; });
    if (it == routines_.end()) continue;
    if (running) {
      *it = r;
    } else {
      routines_.erase(it);
    }
  }
  std::erase_if(routines_, [](RunningRoutine& r) {
    if (alive(r.life)) return false;
    r.handle.destroy();
    return true;
  });
}

void Engine::stopRoutine(RoutineId id) {
  auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RunningRoutine& r) { return r.id == id; });
  if (it == routines_.end()) return;
  it->handle.destroy();
  routines_.erase(it);
}

void Engine::stopRoutinesOf(const Component& owner) {
  std::erase_if(routines_, [&](RunningRoutine& r) {
    // The match is on the component, so routines of other components on the same object carry on.
    if (r.owner != &owner) return false;
    r.handle.destroy();
    return true;
  });
}

void Engine::invoke(Component& owner, const std::string& name, std::function<void()> handler, double seconds) {
  // Calls with the same name add up rather than replace each other, and cancelInvoke removes them
  // together.
  delayedCalls_.push_back({&owner, owner.life(), name, std::move(handler), clock_.time + seconds, nextCallOrder_++});
}

void Engine::cancelInvoke(const Component& owner, const std::string& name) {
  std::erase_if(delayedCalls_, [&](const DelayedCall& d) { return d.owner == &owner && d.name == name; });
}

bool Engine::isInvoking(const Component& owner, const std::string& name) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(),
                     [&](const DelayedCall& d) { return d.owner == &owner && d.name == name && alive(d.life); });
}

void Engine::runDelayedCalls() {
  // Calls scheduled by these handlers wait for a later frame.
  const std::uint64_t scheduledBefore = nextCallOrder_;
  for (;;) {
    auto due = delayedCalls_.end();
    for (auto it = delayedCalls_.begin(); it != delayedCalls_.end(); ++it) {
      if (!alive(it->life) || it->order >= scheduledBefore || it->due > clock_.time + kTimeSlack) continue;
      // The earliest due call wins, and equal times go by scheduling order: calls due at 0.5 and
      // 1.0 run in that order even if both came due in one long frame. The search starts over each
      // time, since a handler may add or cancel calls.
      if (due == delayedCalls_.end() || it->due < due->due || (it->due == due->due && it->order < due->order)) due = it;
    }
    if (due == delayedCalls_.end()) break;
    // The call leaves the list before it runs, so isInvoking no longer counts it and the handler
    // can change the list without destroying itself.
    DelayedCall call = std::move(*due);
    delayedCalls_.erase(due);
    guarded(*call.owner, call.name.c_str(), [&] { call.handler(); });
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& d) { return !alive(d.life); });
}

}  // namespace engine
