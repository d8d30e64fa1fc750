/*
 * Keeps a tree of local poses and works out world poses on demand. Local setters write a value and
 * call touch(), which marks the whole subtree stale; world() then rebuilds a stale pose from its
 * parent's and caches it. World-space setters convert into the parent's space and end in the local
 * setters, so they mark it stale too. setParent() changes the links on both sides.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/GameObject.h"

namespace engine {

void Transform::touch() {
  ++version_;
  worldStale_ = true;
  // Descends even into children that are already stale, because each must still get a new version
  // number.
  for (Transform* c : children_) c->touch();
}

const Transform::WorldPose& Transform::world() const {
  if (!worldStale_) return world_;
  if (parent_) {
    const WorldPose& up = parent_->world();
    // With an unrotated parent at x = 10 and scale 2, local x = 1 gives world x = 12.
    world_ = {up.position + up.rotation * engine::scale(up.scale, localPosition_),
              (up.rotation * localRotation_).normalized(), engine::scale(up.scale, localScale_)};
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldStale_ = false;
  return world_;
}

void Transform::detachChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Walking up from the new parent finds a cycle before anything is changed; a cycle would make
  // touch() recurse without end.
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) throw std::invalid_argument("cannot parent '" + owner_.name + "' under its own child");
  }
  // Read before the links change, since afterwards they would follow the new parent. Scale is not
  // restored, so lossyScale() may differ.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  bool wasActive = owner_.activeInHierarchy();
  if (parent_) parent_->detachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  // Needed when the local values stay: no setter has run then, yet the world pose has changed.
  touch();
  owner_.parentChanged(wasActive);
}

Transform& Transform::child(int index) const {
  if (index < 0 || index >= childCount()) {
    throw std::out_of_range("'" + owner_.name + "' has no child " + std::to_string(index) + " (it has " +
                            std::to_string(childCount()) + ")");
  }
  return *children_[static_cast<size_t>(index)];
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  touch();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  touch();
}

Vec3 Transform::position() const { return world().position; }

Quat Transform::rotation() const { return world().rotation; }

Vec3 Transform::lossyScale() const { return world().scale; }

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setRotation(Quat q) {
  setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  Quat r = Quat::angleAxis(degrees, axis);
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * r);
  } else {
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    setRotation(r * rotation());
  }
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  Quat r = Quat::euler(eulerDegrees);
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * r);
  } else {
    setRotation(r * rotation());
  }
}

void Transform::translate(Vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

Vec3 Transform::transformPoint(Vec3 local) const {
  const WorldPose& w = world();
  return w.position + w.rotation * engine::scale(w.scale, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 point) const {
  const WorldPose& w = world();
  Vec3 s = w.scale;
  Vec3 v = w.rotation.inverse() * (point - w.position);
  // An axis scaled to 0 cannot be inverted; it gives 0 rather than infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

}  // namespace engine
