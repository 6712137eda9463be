/*
 * Keeps a hash table of ground squares, where each square heads a linked chain of slots threaded
 * through next_. Add, Move and RemoveTakingLast turn positions into keys and edit those chains
 * through Put and Take. keyOfSlot_ remembers which chain a slot is in, so a car can be unlinked
 * without knowing its old position. Emptied squares stay in the table, so a probe can stop at the
 * first unused entry.
 */
#include "city/traffic/traffic_lane_grid.h"

#include <cmath>

namespace cc {

namespace {
std::size_t HashOf(std::uint64_t key, std::size_t size) {
  // The mask works as a modulo only because size is a power of two; size 0 must be ruled out
  // before the call.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
}
}  // namespace

bool TrafficLaneGrid::SquareOf(float coordinate, std::int32_t& square) {
  // Floor rather than a plain cast, which would fold both sides of zero into square 0: -1 m
  // belongs to square -1.
  const float index = std::floor(coordinate / kSquare);
  if (!(std::fabs(index) < 1e9f)) return false;  // not a number, or beyond any city
  square = static_cast<std::int32_t>(index);
  return true;
}

TrafficLaneGrid::Key TrafficLaneGrid::KeyOf(Vector3 at) {
  std::int32_t x, z;
  if (!SquareOf(at.x, x) || !SquareOf(at.z, z)) return kNowhere;
  return KeyOf(x, z);
}

std::size_t TrafficLaneGrid::Find(Key key) const {
  if (squares_.empty()) return 0;
  for (std::size_t at = HashOf(key, squares_.size());; at = (at + 1) & (squares_.size() - 1)) {
    const Square& square = squares_[at];
    if (!square.used) return squares_.size();
    if (square.key == key) return at;
  }
}

TrafficLaneGrid::Square& TrafficLaneGrid::FindOrMake(Key key) {
  const std::size_t found = Find(key);
  if (found != squares_.size()) return squares_[found];
  // Growing before the table is more than half full leaves free entries, without which the probe
  // loops would not end. With 64 entries, the 33rd square gives 66 > 64 and doubles the table.
  if ((used_ + 1) * 2 > squares_.size()) {
    // Grown: squares once used stay listed (a car will likely pass again), so rebuild all.
    std::vector<Square> old = std::move(squares_);
    squares_.assign(old.empty() ? 64 : old.size() * 2, Square{});
    for (const Square& square : old) {
      if (!square.used) continue;
      std::size_t at = HashOf(square.key, squares_.size());
      while (squares_[at].used) at = (at + 1) & (squares_.size() - 1);
      squares_[at] = square;
    }
  }
  std::size_t at = HashOf(key, squares_.size());
  while (squares_[at].used) at = (at + 1) & (squares_.size() - 1);
  squares_[at] = {key, kNone, true};
  ++used_;
  return squares_[at];
}

void TrafficLaneGrid::Put(Key key, std::uint32_t slot) {
  if (key == kNowhere) ++nowhere_;
  Square& square = FindOrMake(key);
  next_[slot] = square.first;
  square.first = static_cast<std::int32_t>(slot);
}

void TrafficLaneGrid::Take(Key key, std::uint32_t slot) {
  const std::size_t found = Find(key);
  if (found == squares_.size()) return;
  // Walks the links themselves, so unlinking the head and unlinking a later car are the same
  // write.
  std::int32_t* link = &squares_[found].first;
  while (*link != kNone && *link != static_cast<std::int32_t>(slot)) link = &next_[static_cast<std::size_t>(*link)];
  if (*link == kNone) return;
  *link = next_[slot];
  next_[slot] = kNone;
  if (key == kNowhere) --nowhere_;
}

void TrafficLaneGrid::Add(std::uint32_t slot, Vector3 at) {
  if (keyOfSlot_.size() <= slot) {
    keyOfSlot_.resize(slot + 1, kNowhere);
    next_.resize(slot + 1, kNone);
  }
  keyOfSlot_[slot] = KeyOf(at);
  Put(keyOfSlot_[slot], slot);
}

void TrafficLaneGrid::Move(std::uint32_t slot, Vector3 at) {
  if (slot >= keyOfSlot_.size()) return;
  const Key key = KeyOf(at);
  if (key == keyOfSlot_[slot]) return;
  // Unlink first: Put overwrites next_[slot], which the old chain still needs.
  Take(keyOfSlot_[slot], slot);
  Put(key, slot);
  keyOfSlot_[slot] = key;
}

void TrafficLaneGrid::RemoveTakingLast(std::uint32_t slot, std::uint32_t last) {
  if (slot >= keyOfSlot_.size() || last >= keyOfSlot_.size()) return;
  Take(keyOfSlot_[slot], slot);
  if (last != slot) {
    const Key moved = keyOfSlot_[last];
    // Of slots 0 to 4, removing 1 relinks car 4 as 1 and cuts the arrays to 4. `last` must be the
    // final slot, as the resize drops everything from it on.
    Take(moved, last);
    Put(moved, slot);
    keyOfSlot_[slot] = moved;
  }
  keyOfSlot_.resize(last);
  next_.resize(last);
}

}  // namespace cc
