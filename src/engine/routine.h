#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine once per
// frame, in the order they were started.
//
//   engine::Routine Blink() {
//     co_await engine::Seconds{0.3};    // scaled game time
//     co_await engine::NextFrame{};
//     co_await engine::EndOfFrame{};    // after every camera has drawn
//     co_await engine::RealSeconds{1};  // unaffected by the time scale
//     co_await Other();                 // runs another routine to its end
//   }
//   StartRoutine("Blink", Blink());
//
// A routine runs synchronously up to its first wait when it is started. Every wait lasts at
// least until the next frame (Seconds{0} is one frame). A routine that throws is logged as an
// error and ends; its owner carries on.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine {

struct Seconds {
  double seconds = 0;
};
struct RealSeconds {
  double seconds = 0;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

enum class RoutineWait : std::uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, While };

// What a running chain of routines (a routine and those it awaits) is waiting for. The
// scheduler owns it; every coroutine frame of the chain points at it. The fields read on
// every frame come first so that a routine's bookkeeping sits in one cache line; thousands
// of tweens are walked each frame.
struct RoutineState {
  RoutineWait wait = RoutineWait::None;
  bool done = false;
  bool failed = false;
  std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
  std::int64_t waitFrame = 0;   // frame in which the wait began
  double resumeAt = 0;
  std::uint64_t waitTick = 0;   // scheduler phase counter when the wait began
  double waitSeconds = 0;  // as asked; the scheduler turns it into resumeAt
  std::function<bool()> predicate;
  std::string error;  // what a failed routine threw
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  struct WaitAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept {}
    void await_resume() noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // For the scheduler: takes the coroutine frame over.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  friend struct promise_type;
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }

  Handle handle_;
};

struct Routine::promise_type {
  RoutineState* state = nullptr;
  std::coroutine_handle<> parent;

  Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;

  // Defined here so that a routine's co_await compiles down to a couple of stores.
  WaitAwaiter await_transform(Seconds wait) noexcept { return Record(RoutineWait::Seconds, wait.seconds); }
  WaitAwaiter await_transform(RealSeconds wait) noexcept { return Record(RoutineWait::RealSeconds, wait.seconds); }
  WaitAwaiter await_transform(NextFrame) noexcept { return Record(RoutineWait::NextFrame); }
  WaitAwaiter await_transform(EndOfFrame) noexcept { return Record(RoutineWait::EndOfFrame); }
  WaitAwaiter await_transform(WaitUntil wait);
  WaitAwaiter await_transform(WaitWhile wait);
  WaitAwaiter Record(RoutineWait wait, double seconds = 0) noexcept {
    if (state) {
      state->wait = wait;
      state->waitSeconds = seconds;
    }
    return {};
  }
  // The awaited routine is kept in the awaiting frame so that destroying the outer routine
  // destroys the inner one too.
  struct OwnedChild {
    Routine routine;
    RoutineState* state;
    bool await_ready() noexcept { return !routine.handle_ || routine.handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
    void await_resume() noexcept {}
  };
  OwnedChild await_transform(Routine&& child) { return OwnedChild{std::move(child), state}; }
};

// Identifies one started routine (named or not); 0 when nothing was started.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
