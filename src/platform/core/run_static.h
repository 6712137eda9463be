#pragma once
// Shared (static) state of the game that lives for one engine run: every run, and so every
// test, starts from a fresh value.

#include <cstdint>
#include <utility>

namespace cc {

namespace detail {
std::uint64_t CurrentRunId();
}

template <class T>
class RunStatic {
 public:
  T& Get() {
    const std::uint64_t run = detail::CurrentRunId();
    if (run != run_) {
      value_ = T{};
      run_ = run;
    }
    return value_;
  }
  T* operator->() { return &Get(); }
  T& operator*() { return Get(); }
  RunStatic& operator=(T value) {
    Get() = std::move(value);
    return *this;
  }

 private:
  T value_{};
  std::uint64_t run_ = 0;
};

}  // namespace cc
