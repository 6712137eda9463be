#pragma once
// The listener list of a UI control (a button's click, a slider's value change ...). Listeners
// added from code belong to the control they were added to: a copy of the control (a row made
// from a template) starts with none, because they usually capture the original's pointers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/base/event.h"

namespace cc {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = typename Event<Args...>::Token;

  UiEvent() = default;
  UiEvent(const UiEvent&) {}  // the copy carries no listeners
  UiEvent& operator=(const UiEvent&) { return *this; }  // assigning the owner keeps its own listeners

  Token AddListener(Listener listener) { return event_.Add(std::move(listener)); }
  // A listener that ends with its owner: `AddListener(this, &T::Method)` (Event::AddListener).
  template <class Owner, class Callable>
  void AddListener(Owner* owner, Callable&& callable) {
    event_.AddListener(owner, std::forward<Callable>(callable));
  }
  bool RemoveListener(Token token) { return event_.Remove(token); }
  void RemoveAllListeners() { event_.Clear(); }
  std::size_t listenerCount() const { return event_.Count(); }

  // Listeners run in the order they were added.
  void Invoke(Args... args) const { event_.Invoke(args...); }

 private:
  Event<Args...> event_;
};

}  // namespace cc
