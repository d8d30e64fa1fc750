/*
 * Forwards a component's requests to its GameObject and, through that, to the engine, which keeps
 * the routines and delayed calls. The component passes itself along as their owner, so owner_ must
 * be set before these methods are called.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
WeakLife Component::life() const { return owner_->life(); }

void Component::setEnabled(bool enabled) {
  // An unchanged value never reaches the engine. The flag is stored before the call because
  // enabledChanged reads it to choose between onEnable and onDisable.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->engine().enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

RoutineId Component::startRoutine(Routine routine) { return owner_->engine().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { owner_->engine().stopRoutine(id); }
void Component::stopAllRoutines() { owner_->engine().stopRoutinesOf(*this); }

void Component::invoke(const std::string& name, std::function<void()> handler, double seconds) {
  owner_->engine().invoke(*this, name, std::move(handler), seconds);
}
void Component::cancelInvoke(const std::string& name) { owner_->engine().cancelInvoke(*this, name); }
bool Component::isInvoking(const std::string& name) const { return owner_->engine().isInvoking(*this, name); }

}  // namespace engine
