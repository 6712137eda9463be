#pragma once
// A list of listeners raised in the order they were added; listeners added or removed while it
// is raised take effect from the next raise.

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

  Token Add(Listener listener) {
    listeners_.push_back({++lastToken_, std::move(listener)});
    return lastToken_;
  }
  bool Remove(Token token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == token) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  void Clear() { listeners_.clear(); }
  std::size_t Count() const { return listeners_.size(); }
  bool Empty() const { return listeners_.empty(); }

  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& [token, listener] : snapshot)
      if (listener) listener(args...);
  }

 private:
  std::vector<std::pair<Token, Listener>> listeners_;
  Token lastToken_ = 0;
};

}  // namespace cc
