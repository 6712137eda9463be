/*
 * Passes control between nested routines through their shared entry: awaiting one pushes its frame
 * on the stack, finishing pops it and resumes the one beneath, and waits go to the current engine.
 */
#include "platform/core/coroutine.h"

#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace cc {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> finished) noexcept {
  CoroutineEntry* entry = finished.promise().entry;
  if (entry == nullptr) return std::noop_coroutine();  // never handed to the engine
  entry->stack.pop_back();
  // The frame takes its promise with it, so `entry` was read and the stack popped beforehand.
  finished.destroy();
  if (!entry->stack.empty()) return entry->stack.back();  // back to the routine that awaited it
  // Only marked here: the engine still reads the entry once resume() returns.
  entry->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  // Nothing is rethrown, so a failed nested routine still reaches its final suspend and its parent
  // carries on.
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error(std::string("Timed step stopped by an error: ") + error.what());
  } catch (...) {
    Log::Error("Timed step stopped by an unknown error");
  }
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  CoroutineEntry* entry = parent.promise().entry;
  // With A awaiting B the stack goes from {A} to {A, B}, so B's waits resume B.
  child.promise().entry = entry;
  if (entry != nullptr) entry->stack.push_back(child);
  return child;
}

namespace detail {
void BeginWait(CoroutineEntry* entry, WaitKind kind, double seconds, std::function<bool()> until) {
  Engine* engine = Engine::Current();
  if (entry == nullptr || engine == nullptr) return;
  engine->BeginWait(*entry, kind, seconds, std::move(until));
}
}  // namespace detail

}  // namespace cc
