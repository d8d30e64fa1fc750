/*
 * A node of the scene tree that owns its components and, by value, its transform. The parent and
 * child links live in the transforms, so the active state and the child search walk through them.
 * Components enter through addComponent, which passes them to attach and so to the engine.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Engine;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";

  Engine& engine() const { return engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  WeakLife life() const { return life_; }
  bool destroyed() const { return !*life_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // "A/B/C" from the root.
  std::string path() const;

  // The constructor of T runs before the component has an owner, because attach sets it
  // afterwards.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  // Searches depth first: this object, then each child's whole subtree. The inactive filter
  // applies to children only, so a match on this object is returned even when it is switched off.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (auto* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children()) {
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;

  void attach(std::unique_ptr<Component> component);
  void parentChanged(bool wasActiveInHierarchy);

  Engine& engine_;
  Transform transform_;
  bool active_ = true;
  // A flag and not just a counted pointer, so the object can read as destroyed while its memory
  // still exists.
  LifeToken life_ = std::make_shared<bool>(true);
  std::vector<std::unique_ptr<Component>> components_;
  int sceneId_ = 0;  // 0 = kept across loads
};

}  // namespace engine
