#pragma once
// Events whose subscriptions are bound to the subscriber's life: once the
// subscriber is destroyed its handler never runs. The listener list is swapped
// whole on every change, by compare-and-swap, so a handler may subscribe or
// unsubscribe while the event is being raised, and any thread may subscribe or
// unsubscribe at any time; raising runs the handlers on the raising thread.
#include <atomic>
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
    const SubscriptionId id = ++lastId_;
    Listener added{id, subscriber.life(), std::move(handler)};
    replaceListeners([&](const List& now) {
      auto next = std::make_shared<std::vector<Listener>>(now);
      next->push_back(added);
      return next;
    });
    return id;
  }
  void unsubscribe(SubscriptionId id) {
    replaceListeners([&](const List& now) {
      auto next = std::make_shared<std::vector<Listener>>();
      for (const Listener& l : now) {
        if (l.id != id) next->push_back(l);
      }
      return next;
    });
  }
  void invoke(Args... args) const {
    auto snapshot = listeners_.load();
    for (const Listener& l : *snapshot) {
      if (alive(l.owner)) l.handler(args...);
    }
  }
  void operator()(Args... args) const { invoke(args...); }
  void clear() { listeners_.store(std::make_shared<const List>()); }
  // Subscribers still alive.
  size_t size() const {
    size_t n = 0;
    for (const Listener& l : *listeners_.load()) n += alive(l.owner) ? 1 : 0;
    return n;
  }

 private:
  struct Listener {
    SubscriptionId id;
    WeakLife owner;
    Handler handler;
  };
  using List = std::vector<Listener>;

  // Builds the next list from the current one until no other thread changed it in between.
  template <class Change>
  void replaceListeners(Change change) {
    std::shared_ptr<const List> now = listeners_.load();
    std::shared_ptr<const List> next = change(*now);
    while (!listeners_.compare_exchange_weak(now, next)) next = change(*now);
  }

  std::atomic<std::shared_ptr<const List>> listeners_{std::make_shared<const List>()};
  std::atomic<SubscriptionId> lastId_{0};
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
