#pragma once
// A list of listeners raised in the order they were added; listeners added or removed while it
// is raised take effect from the next raise. A listener may be owned: it lives while its owner's
// check answers true, and is skipped and dropped once it answers false
// (Component::ListenWhileAlive).

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cc {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = std::uint64_t;

  using LifeCheck = std::function<bool()>;

  Token Add(Listener listener) { return AddOwned(std::move(listener), nullptr); }
  Token AddOwned(Listener listener, LifeCheck alive) {
    DropEnded();
    listeners_.push_back({++lastToken_, std::move(listener), std::move(alive)});
    return lastToken_;
  }
  bool Remove(Token token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->token == token) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  void Clear() { listeners_.clear(); }
  // Owned listeners whose owner is gone are not counted.
  std::size_t Count() const {
    std::size_t count = 0;
    for (const Entry& entry : listeners_)
      if (entry.Live()) ++count;
    return count;
  }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    bool anyEnded = false;
    for (const Entry& entry : snapshot) {
      if (!entry.Live()) {  // checked at its turn: an earlier listener may have ended it
        anyEnded = true;
        continue;
      }
      if (entry.listener) entry.listener(args...);
    }
    if (anyEnded) DropEnded();
  }

 private:
  struct Entry {
    Token token;
    Listener listener;
    LifeCheck alive;
    bool Live() const { return !alive || alive(); }
  };
  void DropEnded() const {
    std::erase_if(listeners_, [](const Entry& entry) { return !entry.Live(); });
  }

  mutable std::vector<Entry> listeners_;
  Token lastToken_ = 0;
};

}  // namespace cc
