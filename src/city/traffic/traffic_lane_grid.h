#pragma once
// The enabled traffic cars by square of the ground: a car looking ahead visits only the squares
// its look ahead can reach instead of every car of the run.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace cc {

class TrafficLaneGrid {
 public:
  static constexpr float kSquare = 40;  // metres: a look ahead mostly spans two squares a side

  // Slots are the cars' indices in the run's packed list of enabled cars.
  void Add(std::uint32_t slot, Vector3 at);
  void Move(std::uint32_t slot, Vector3 at);
  // The car in `last` takes the freed `slot`, as the packed list does.
  void RemoveTakingLast(std::uint32_t slot, std::uint32_t last);

  // Calls visit(slot) for every car that may stand within `reach` metres of `at` across the
  // ground, and returns true; returns false, visiting none, when the reach covers too many
  // squares to be worth it, so the caller looks at every car.
  template <class Visit>
  bool ForEachNear(Vector3 at, float reach, Visit&& visit) const;

 private:
  using Key = std::uint64_t;
  static constexpr Key kNowhere = ~Key{0};  // a position that is not a number or beyond any city
  static constexpr int kWidestSpan = 6;     // squares a side, at most, before looking at all
  static constexpr std::int32_t kNone = -1;
  // A square that has held cars, and the first of the cars in it (the rest chain through next_).
  struct Square {
    Key key = kNowhere;
    std::int32_t first = kNone;
    bool used = false;
  };
  static bool SquareOf(float coordinate, std::int32_t& square);
  static Key KeyOf(Vector3 at);
  static Key KeyOf(std::int32_t x, std::int32_t z) {
    return (static_cast<Key>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
  }
  std::size_t Find(Key key) const;  // its index in squares_, or squares_.size()
  Square& FindOrMake(Key key);
  void Take(Key key, std::uint32_t slot);
  void Put(Key key, std::uint32_t slot);

  std::vector<Square> squares_;  // open addressing, a power of two long, at most half used
  std::size_t used_ = 0;
  std::size_t nowhere_ = 0;  // cars at no square
  std::vector<Key> keyOfSlot_;
  std::vector<std::int32_t> next_;  // per slot: the next car in the same square
};

template <class Visit>
bool TrafficLaneGrid::ForEachNear(Vector3 at, float reach, Visit&& visit) const {
  std::int32_t x0, x1, z0, z1;
  if (!(reach >= 0) || !SquareOf(at.x - reach, x0) || !SquareOf(at.x + reach, x1) || !SquareOf(at.z - reach, z0) ||
      !SquareOf(at.z + reach, z1))
    return false;
  if (x1 - x0 >= kWidestSpan || z1 - z0 >= kWidestSpan) return false;
  auto visitSquare = [&](Key key) {
    const std::size_t found = Find(key);
    if (found == squares_.size()) return;
    for (std::int32_t slot = squares_[found].first; slot != kNone; slot = next_[static_cast<std::size_t>(slot)])
      visit(static_cast<std::uint32_t>(slot));
  };
  for (std::int32_t x = x0; x <= x1; ++x)
    for (std::int32_t z = z0; z <= z1; ++z) visitSquare(KeyOf(x, z));
  if (nowhere_ > 0) visitSquare(kNowhere);  // they never hold anyone back, but are looked at as before
  return true;
}

}  // namespace cc
