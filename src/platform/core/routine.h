// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace qv {

class Routine {
 public:
  enum class Wait { None, NextFrame, Seconds, Until };
  struct promise_type {
    Wait wait = Wait::None;
    double wakeAt = 0;          // scaled game time, for Seconds
    long long frameAfter = 0;   // resume only in a later frame, for NextFrame
    std::function<bool()> until;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() noexcept {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

// Awaitables. They read the frame counter and game time from the running engine.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline NextFrame nextFrame() { return {}; }
inline WaitSeconds waitSeconds(float s) { return {s}; }
inline WaitUntil waitUntil(std::function<bool()> p) { return {std::move(p)}; }

// Names one started routine; stop() ends it if it still runs.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(unsigned long long id) : id_(id) {}
  void stop() const;
  [[nodiscard]] bool running() const;
  [[nodiscard]] unsigned long long id() const noexcept { return id_; }

 private:
  unsigned long long id_ = 0;
};

}  // namespace qv
