#pragma once
// Events whose subscriptions are bound to the subscriber's life: once the
// subscriber is destroyed its handler never runs. The listener list is swapped
// whole on every change, so a handler may subscribe or unsubscribe while the
// event is being raised.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace engine {

using SubscriptionId = unsigned long long;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId subscribe(const Component& subscriber, Handler handler) {
    auto next = std::make_shared<std::vector<Listener>>(*listeners_);
    SubscriptionId id = ++lastId_;
    next->push_back({id, subscriber.life(), std::move(handler)});
    listeners_ = std::move(next);
    return id;
  }
  void unsubscribe(SubscriptionId id) {
    auto next = std::make_shared<std::vector<Listener>>();
    for (const Listener& l : *listeners_) {
      if (l.id != id) next->push_back(l);
    }
    listeners_ = std::move(next);
  }
  void invoke(Args... args) const {
    auto snapshot = listeners_;
    for (const Listener& l : *snapshot) {
      if (alive(l.owner)) l.handler(args...);
    }
  }
  void operator()(Args... args) const { invoke(args...); }
  void clear() { listeners_ = std::make_shared<const std::vector<Listener>>(); }
  // Subscribers still alive.
  size_t size() const {
    size_t n = 0;
    for (const Listener& l : *listeners_) n += alive(l.owner) ? 1 : 0;
    return n;
  }

 private:
  struct Listener {
    SubscriptionId id;
    WeakLife owner;
    Handler handler;
  };
  std::shared_ptr<const std::vector<Listener>> listeners_ = std::make_shared<const std::vector<Listener>>();
  SubscriptionId lastId_ = 0;
};

// A static event that a fresh engine empties.
template <class... Args>
class StaticEvent : public Event<Args...> {
 public:
  StaticEvent() {
    registerStaticReset([this] { Event<Args...>::clear(); });
  }
  StaticEvent(const StaticEvent&) = delete;
};

}  // namespace engine
