#pragma once
// Timed steps of a component, written as C++20 coroutines:
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.5f);   // game time: stands still while the time scale is 0
//     co_await NextFrame();
//     co_await WaitForSecondsRealtime(1);
//     co_await OtherSteps();           // runs another Routine to its end
//   }
//   StartCoroutine(Blink());
//
// A started routine runs at once up to its first wait. Every wait begun in one frame ends at
// the earliest in the next; waiting routines resume after Update, in the order they started.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cc {

class Component;

enum class WaitKind : std::uint8_t { None, NextFrame, GameTime, RealTime, Until };

// The engine's record of one running routine: the stack of nested frames and what it waits for.
struct CoroutineEntry {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  CoroutineEntry* previousOfOwner = nullptr;  // the owner's list of its routines, newest first
  CoroutineEntry* nextOfOwner = nullptr;
  std::vector<std::coroutine_handle<>> stack;  // root first; the last one is resumed
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;
  std::uint64_t waitFrame = 0;  // the frame the wait began in
  std::function<bool()> until;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
};

class Routine {
 public:
  struct promise_type {
    CoroutineEntry* entry = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> finished) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Hands the frame over to the engine (or to the routine that awaits this one).
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  struct NestedAwaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() noexcept { return !child; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() noexcept {}
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {
// Records the wait on the routine's entry; the engine resumes it when the wait is over.
void BeginWait(CoroutineEntry* entry, WaitKind kind, double seconds, std::function<bool()> until = {});
}  // namespace detail

template <WaitKind Kind>
struct TimedWait {
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> handle) noexcept {
    detail::BeginWait(handle.promise().entry, Kind, seconds, std::move(until));
  }
  void await_resume() noexcept {}
};

inline TimedWait<WaitKind::NextFrame> NextFrame() { return {}; }
inline TimedWait<WaitKind::GameTime> WaitForSeconds(double seconds) { return {seconds, {}}; }
inline TimedWait<WaitKind::RealTime> WaitForSecondsRealtime(double seconds) { return {seconds, {}}; }
// Checked once a frame, from the next frame on.
inline TimedWait<WaitKind::Until> WaitUntil(std::function<bool()> condition) { return {0, std::move(condition)}; }

// What StartCoroutine answers; StopCoroutine takes it back.
struct CoroutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace cc
