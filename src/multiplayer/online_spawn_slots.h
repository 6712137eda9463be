#pragma once
// Where a player's car enters an online room: slots along the map's spawn road, both lanes,
// outward from the spawn point. Each player starts looking at the slot of its own number, so
// players who join at the same moment do not pick the same one, and takes the first slot no
// other car in the room stands near.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace cc {

struct SpawnSlot {
  Vector3 position;
  Quaternion rotation;
};

inline constexpr int kOnlineSpawnSlots = 16;
inline constexpr float kSpawnSlotSpacing = 10;   // along the road, metres
inline constexpr float kSpawnLaneOffset = 3.5f;  // to the next lane
inline constexpr float kSpawnClearance = 3.5f;   // no other car nearer than this (side by side in two lanes)

std::vector<SpawnSlot> OnlineSpawnSlots(Vector3 spawn, Quaternion rotation);
// The slot for `playerId`; when every slot is taken, the one farthest from the other cars.
SpawnSlot FreeSpawnSlot(Vector3 spawn, Quaternion rotation, std::uint32_t playerId,
                        const std::vector<Vector3>& otherCars);

}  // namespace cc
