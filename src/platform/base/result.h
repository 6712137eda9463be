#pragma once
// A value or the text of what went wrong: what decoders of stored and received data hand back.

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace cc {

template <class T>
class [[nodiscard]] Result {
 public:
  static Result Ok(T value) { return Result(std::move(value)); }
  static Result Fail(std::string message) {
    Result result;
    result.error_ = std::move(message);
    return result;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  // Reading the value of a failed result is a broken invariant.
  T& value() & {
    assert(ok());
    return *value_;
  }
  const T& value() const& {
    assert(ok());
    return *value_;
  }
  T&& value() && {
    assert(ok());
    return std::move(*value_);
  }
  // Empty for a successful result.
  const std::string& error() const { return error_; }

  T value_or(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

 private:
  Result() = default;
  explicit Result(T value) : value_(std::move(value)) {}

  std::optional<T> value_;
  std::string error_;
};

}  // namespace cc
