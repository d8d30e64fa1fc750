#pragma once
// Timed routines: coroutines that suspend on a game-time wait, a real-time wait
// or a one-frame wait and resume in a later frame. The engine owns each started
// routine; it ends with the object that started it.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = request; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// co_await waitForSeconds(2.0f): counts scaled game time, so it stands still while paused.
inline detail::WaitAwaiter waitForSeconds(double seconds) { return {{WaitKind::GameSeconds, seconds}}; }
// co_await waitForSecondsRealtime(2.0f): counts unscaled time.
inline detail::WaitAwaiter waitForSecondsRealtime(double seconds) { return {{WaitKind::RealSeconds, seconds}}; }
// co_await nextFrame(): resumes in the next frame.
inline detail::WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0}}; }

}  // namespace engine
