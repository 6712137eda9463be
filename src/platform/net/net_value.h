#pragma once
// A value carried by a remote call's arguments or a networked object's creation data: a flag, a
// whole number, a float or a text.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace cc {

using NetValue = std::variant<bool, std::int32_t, float, std::string>;
using NetValues = std::vector<NetValue>;

// The value as the wanted type, or the fallback when it holds another type.
template <class T>
T NetValueOr(const NetValues& values, std::size_t index, T fallback) {
  if (index >= values.size()) return fallback;
  const T* held = std::get_if<T>(&values[index]);
  return held != nullptr ? *held : fallback;
}

}  // namespace cc
