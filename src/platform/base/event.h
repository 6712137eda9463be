#pragma once
// A list of listeners raised in the order they were added; listeners added while it is raised
// are first called by the next raise, and listeners removed meanwhile are not called again.
// A listener may be owned (`AddListener(owner, &T::Method)`): it ends when its owner goes, and
// its entry leaves the list then; an owned one may also be heard only while its owner is enabled
// (`AddListenerWhileEnabled`), and any one may be heard once (`AddOnce`). Raising walks the list
// in place, without copying it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace cc {

namespace detail {
// The part of an event's list a subscription can reach after the event itself has gone.
class ListenerListBase {
 public:
  virtual ~ListenerListBase() = default;
  virtual void End(std::uint64_t token) = 0;
};
}  // namespace detail

// One owned listener: ends it when reset or destroyed. Movable, never copied.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::ListenerListBase> list, std::uint64_t token) : list_(std::move(list)), token_(token) {}
  Subscription(Subscription&& other) noexcept : list_(std::move(other.list_)), token_(std::exchange(other.token_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      list_ = std::move(other.list_);
      token_ = std::exchange(other.token_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto list = list_.lock(); list && token_ != 0) list->End(token_);
    list_.reset();
    token_ = 0;
  }
  // False once the event it listened to has gone.
  bool Live() const { return token_ != 0 && !list_.expired(); }

 private:
  std::weak_ptr<detail::ListenerListBase> list_;
  std::uint64_t token_ = 0;
};

// The subscriptions an owner (every component) holds: all of them end when it goes. A copy of
// the owner starts with none.
class SubscriptionSet {
 public:
  SubscriptionSet() = default;
  SubscriptionSet(const SubscriptionSet&) {}
  SubscriptionSet& operator=(const SubscriptionSet&) { return *this; }

  void Keep(Subscription subscription) {
    std::erase_if(subscriptions_, [](const Subscription& kept) { return !kept.Live(); });
    subscriptions_.push_back(std::move(subscription));
  }
  void EndAll() { subscriptions_.clear(); }

 private:
  std::vector<Subscription> subscriptions_;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = std::uint64_t;
  using LifeCheck = std::function<bool()>;

  Event() = default;
  // A copy holds the same listeners; owned ones still end with their owners.
  Event(const Event& other) { CopyFrom(other); }
  Event& operator=(const Event& other) {
    if (this != &other) {
      list_.reset();
      CopyFrom(other);
    }
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  Token Add(Listener listener) { return List().Add(std::move(listener), nullptr); }

  // A listener that lives as long as `owner` and leaves the list when the owner goes: a method
  // of the owner (`AddListener(this, &T::Method)`, called with the event's arguments or none),
  // a callable given the owner (`[](GameObject& panel) { ... }`), or any listener. The owner
  // provides LifeCheck() and subscriptions() (every component and object does); it is checked
  // alive before each call, so the owner is only reached while it lives.
  template <class Owner, class Callable>
  void AddListener(Owner* owner, Callable&& callable) {
    if (owner == nullptr) return;
    Keep(owner, Bind(owner, std::forward<Callable>(callable)));
  }

  // The same, heard only while the owner is active and enabled (`isActiveAndEnabled()`): a
  // component that listens from OnEnable to OnDisable adds it once, is passed over while it is
  // disabled, hears again once enabled, and leaves the list when it goes.
  template <class Owner, class Callable>
  void AddListenerWhileEnabled(Owner* owner, Callable&& callable) {
    if (owner == nullptr) return;
    Keep(owner, [owner, call = Bind(owner, std::forward<Callable>(callable))](Args... args) {
      if (owner->isActiveAndEnabled()) call(args...);
    });
  }

  // A listener heard at the next raise only: it leaves the list before it is called.
  void AddOnce(Listener listener) { List().Add(std::move(listener), nullptr, true); }

  bool Remove(Token token) { return list_ != nullptr && list_->Remove(token); }
  void Clear() {
    if (list_) list_->Clear();
  }
  // Listeners whose owner is gone are not counted.
  std::size_t Count() const { return list_ != nullptr ? list_->Count() : 0; }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) const {
    if (!list_) return;
    // Held for the raise: a listener may destroy what holds this event.
    const std::shared_ptr<ListenerList> list = list_;
    list->Invoke(args...);
  }

 private:
  struct Entry {
    Token token = 0;
    Listener listener;
    LifeCheck alive;
    bool once = false;
    bool ended = false;
    bool Live() const { return !ended && (!alive || alive()); }
  };

  class ListenerList final : public detail::ListenerListBase {
   public:
    Token Add(Listener listener, LifeCheck alive, bool once = false) {
      if (raising_ == 0) DropEnded();
      entries_.push_back(std::make_unique<Entry>(Entry{++lastToken_, std::move(listener), std::move(alive), once}));
      return lastToken_;
    }
    bool Remove(Token token) {
      for (auto& entry : entries_)
        if (entry->token == token && !entry->ended) {
          End(*entry);
          return true;
        }
      return false;
    }
    void End(std::uint64_t token) override { Remove(token); }
    void Clear() {
      for (auto& entry : entries_) End(*entry);
    }
    std::size_t Count() const {
      std::size_t count = 0;
      for (const auto& entry : entries_)
        if (entry->Live()) ++count;
      return count;
    }
    void Invoke(Args... args) {
      // Entries are kept in place while raising (an ended one is only marked), and each lives
      // on the heap, so one added meanwhile moves none of them.
      const std::size_t count = entries_.size();
      ++raising_;
      for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (!entry.Live()) {  // checked at its turn: an earlier listener may have ended it
          entry.ended = true;
          anyEnded_ = true;
          continue;
        }
        if (entry.once) {
          entry.ended = true;
          anyEnded_ = true;
        }
        if (entry.listener) entry.listener(args...);
      }
      if (--raising_ == 0 && anyEnded_) DropEnded();
    }
    void CopyFrom(const ListenerList& other) {
      for (const auto& entry : other.entries_)
        if (entry->Live())
          entries_.push_back(std::make_unique<Entry>(Entry{entry->token, entry->listener, entry->alive, entry->once}));
      lastToken_ = other.lastToken_;
    }

   private:
    void End(Entry& entry) {
      entry.ended = true;
      anyEnded_ = true;
      if (raising_ == 0) DropEnded();  // a listener that is running stays until its raise ends
    }
    void DropEnded() {
      std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return !entry->Live(); });
      anyEnded_ = false;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    Token lastToken_ = 0;
    int raising_ = 0;
    bool anyEnded_ = false;
  };

  // The listener a method of the owner, a callable given the owner or any listener makes.
  template <class Owner, class Callable>
  static Listener Bind(Owner* owner, Callable&& callable) {
    using F = std::decay_t<Callable>;
    if constexpr (std::is_invocable_v<F&, Owner&, Args...>) {
      return [owner, call = F(std::forward<Callable>(callable))](Args... args) mutable { std::invoke(call, *owner, args...); };
    } else if constexpr (std::is_invocable_v<F&, Owner&>) {
      return [owner, call = F(std::forward<Callable>(callable))](Args...) mutable { std::invoke(call, *owner); };
    } else {
      return Listener(std::forward<Callable>(callable));
    }
  }
  template <class Owner>
  void Keep(Owner* owner, Listener listener) {
    const Token token = List().Add(std::move(listener), owner->LifeCheck());
    owner->subscriptions().Keep(Subscription(list_, token));
  }

  ListenerList& List() {
    if (!list_) list_ = std::make_shared<ListenerList>();
    return *list_;
  }
  void CopyFrom(const Event& other) {
    if (other.list_) List().CopyFrom(*other.list_);
  }

  std::shared_ptr<ListenerList> list_;
};

}  // namespace cc
