/*
 * Lays out a fixed set of car places around a spawn point and picks one for a player by distance
 * to the other cars. The search goes once round the list that OnlineSpawnSlots builds.
 */
#include "multiplayer/online_spawn_slots.h"

#include <limits>

namespace cc {

std::vector<SpawnSlot> OnlineSpawnSlots(Vector3 spawn, Quaternion rotation) {
  const Vector3 forward = rotation * Vector3::Forward();
  const Vector3 left = rotation * Vector3::Left();
  std::vector<SpawnSlot> slots;
  for (int k = 0; k < kOnlineSpawnSlots; ++k) {
    // Integer division gives both lanes of a row the same step: k = 2 and 3 give +1, k = 4 and 5
    // give -1, k = 6 and 7 give +2.
    const int step = (k / 2 + 1) / 2 * ((k / 2) % 2 == 0 ? -1 : 1);  // 0, +1, -1, +2, -2, ...
    const float lane = (k % 2) * kSpawnLaneOffset;
    slots.push_back({spawn + forward * (static_cast<float>(step) * kSpawnSlotSpacing) + left * lane, rotation});
  }
  return slots;
}

SpawnSlot FreeSpawnSlot(Vector3 spawn, Quaternion rotation, std::uint32_t playerId,
                        const std::vector<Vector3>& otherCars) {
  const std::vector<SpawnSlot> slots = OnlineSpawnSlots(spawn, rotation);
  auto nearest = [&otherCars](const SpawnSlot& slot) {
    // With no other cars this stays at the maximum, so the player's first slot is taken at once.
    float best = std::numeric_limits<float>::max();
    for (const Vector3& car : otherCars) best = std::min(best, Vector3::Distance(car, slot.position));
    return best;
  };
  // With 16 slots, player 18 starts at slot 2.
  const std::size_t first = playerId % slots.size();
  std::size_t farthest = first;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::size_t at = (first + i) % slots.size();
    if (nearest(slots[at]) >= kSpawnClearance) return slots[at];
    if (nearest(slots[at]) > nearest(slots[farthest])) farthest = at;
  }
  return slots[farthest];
}

}  // namespace cc
