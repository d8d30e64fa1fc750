#pragma once
// Statics that outlive scenes (current-instance handles, reward flags, shared
// dashboard state, static events). Each registers a reset, and creating a fresh
// engine runs them all so one game never leaks into the next.
#include <functional>
#include <utility>

namespace engine {

void registerStaticReset(std::function<void()> reset);
void resetAllStatics();

template <class T>
class Static {
 public:
  Static() : Static(T{}) {}
  template <class... Args>
  explicit Static(Args&&... init) : value_(std::forward<Args>(init)...), initial_(value_) {
    registerStaticReset([this] { value_ = initial_; });
  }
  Static(const Static&) = delete;

  Static& operator=(const T& v) {
    value_ = v;
    return *this;
  }
  template <class U>
  Static& operator+=(const U& v) {
    value_ += v;
    return *this;
  }
  template <class U>
  Static& operator-=(const U& v) {
    value_ -= v;
    return *this;
  }
  operator const T&() const { return value_; }
  T& get() { return value_; }
  const T& get() const { return value_; }
  T* operator->() { return &value_; }

 private:
  T value_;
  T initial_;
};

}  // namespace engine
