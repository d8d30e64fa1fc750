#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Json.h"

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Engine;

using RoutineId = unsigned long long;

// A behaviour attached to a GameObject. The engine calls the hooks in the
// frame order of Engine::frame(); see docs/ARCHITECTURE.md.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  WeakLife life() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // The class name as the player-facing tools show it ("Button", "gameManager").
  std::string typeName() const { return prettyTypeName(typeid(*this)); }

  // Starts a routine owned by this component's object; it runs at once up to
  // its first wait.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  // Delayed call by name, due after `seconds` of game time. Calling the handler
  // directly does not cancel it.
  void invoke(const std::string& name, std::function<void()> handler, double seconds);
  void cancelInvoke(const std::string& name);
  bool isInvoking(const std::string& name) const;

  // Fields shown by the script driver's `print`.
  virtual void describe(Json& out) const { (void)out; }

  // Hooks of the frame's passes. A component that does not override one of
  // them is called for it once: the empty body notes that it ran, and the
  // engine skips that hook of the component from then on (an override must not
  // call these bodies).
  enum PassHook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() { emptyHooks_ |= kFixedUpdate; }
  virtual void onTriggerEnter(Collider& other) { (void)other; }
  virtual void onParticleCollision(GameObject& other) { (void)other; }
  virtual void update() { emptyHooks_ |= kUpdate; }
  virtual void lateUpdate() { emptyHooks_ |= kLateUpdate; }
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // onEnable ran and onDisable has not
  bool started_ = false;
  std::uint8_t emptyHooks_ = 0;  // PassHook bits of hooks found not overridden
  std::uint64_t order_ = 0;  // creation order: the frame runs components in it
};

}  // namespace engine
