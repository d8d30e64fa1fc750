/*
 * Reports changes of a node's state to the engine. setActive and parentChanged compare the
 * effective state before and after a change and notify the engine only when it flipped; attach
 * hands over each new component.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(engine), transform_(*this) {}

GameObject::~GameObject() { *life_ = false; }

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().active_) return false;
  }
  return true;
}

// Below a switched-off parent the flag still changes, but the effective state is false both times,
// so the engine isn't told.
void GameObject::setActive(bool active) {
  if (active_ == active || destroyed()) return;
  bool was = activeInHierarchy();
  active_ = active;
  bool now = activeInHierarchy();
  if (was != now) engine_.activeChanged(*this, now);
}

void GameObject::parentChanged(bool wasActiveInHierarchy) {
  bool now = activeInHierarchy();
  if (now != wasActiveInHierarchy) engine_.activeChanged(*this, now);
}

std::string GameObject::path() const {
  std::string p = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

// Owner and list entry are in place before the engine hears of the component.
void GameObject::attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  engine_.componentAttached(ref);
}

}  // namespace engine
