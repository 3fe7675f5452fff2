/*
 * Passes control along a chain of awaiting routines: an awaited child starts at once, and when it
 * ends its parent goes on within the same step. The shared state's leaf follows, so the scheduler
 * resumes the innermost routine.
 */
#include "engine/routine.h"

#include <exception>

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  RoutineState* state = promise.state;
  // A failed child does not wake its parent: the chain is marked done, so one error ends the outer
  // routines too.
  if (state && promise.parent && !state->failed) {
    state->leaf = promise.parent;
    return promise.parent;
  }
  if (state) state->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  if (!state) return;
  state->failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    state->error = e.what();
  } catch (...) {
    state->error = "unknown error";
  }
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
  if (state) state->predicate = std::move(wait.predicate);
  return Record(RoutineWait::Until);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile wait) {
  if (state) state->predicate = std::move(wait.predicate);
  return Record(RoutineWait::While);
}

std::coroutine_handle<> Routine::promise_type::OwnedChild::await_suspend(std::coroutine_handle<> awaiting) noexcept {
  promise_type& child = routine.handle_.promise();
  child.state = state;
  child.parent = awaiting;
  if (state) state->leaf = routine.handle_;
  return routine.handle_;
}

}  // namespace engine
