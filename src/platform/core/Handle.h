#pragma once
// Weak references between objects. "Present" means set and its object not
// destroyed; using an absent handle is a programming error that the engine
// reports as an error in the log (never undefined behaviour).
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/core/Statics.h"

namespace engine {

// Shared by an object and everything that refers to it; false from the moment
// the object is destroyed.
using LifeToken = std::shared_ptr<bool>;
using WeakLife = std::weak_ptr<bool>;

inline bool alive(const WeakLife& life) {
  auto p = life.lock();
  return p && *p;
}

class AbsentHandle : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

std::string prettyTypeName(const std::type_info& type);

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) { reset(object); }
  Handle(T& object) { reset(&object); }
  template <class U>
  Handle(const Handle<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  void reset(T* object = nullptr) {
    ptr_ = object;
    life_ = object ? object->life() : WeakLife{};
  }
  Handle& operator=(T* object) {
    reset(object);
    return *this;
  }
  Handle& operator=(T& object) {
    reset(&object);
    return *this;
  }

  bool present() const { return ptr_ != nullptr && alive(life_); }
  explicit operator bool() const { return present(); }

  T* get() const { return present() ? ptr_ : nullptr; }
  T& operator*() const { return checked(); }
  T* operator->() const { return &checked(); }

  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  template <class U>
  friend class Handle;

  T& checked() const {
    if (!present()) throw AbsentHandle("use of an absent " + prettyTypeName(typeid(T)) + " handle");
    return *ptr_;
  }

  T* ptr_ = nullptr;
  WeakLife life_;
};

// A current-instance handle that a fresh engine clears.
template <class T>
class StaticHandle : public Handle<T> {
 public:
  StaticHandle() {
    registerStaticReset([this] { Handle<T>::reset(); });
  }
  using Handle<T>::operator=;
  StaticHandle(const StaticHandle&) = delete;
};

}  // namespace engine
