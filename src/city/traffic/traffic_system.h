#pragma once
// What the city's traffic cars share while their scene lasts: every enabled car and, at the same
// index, where it stands and points, the lane grid over the same slots, who holds each crossing,
// and the ground the player's car covers this frame. It sits on the traffic's root object, so a
// new scene starts with none of it.

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "city/traffic/traffic_lane_grid.h"
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace cc {

class TrafficCar;

class TrafficSystem : public Component {
 public:
  // Each car's look ahead reads the poses of all the others every frame, and a packed list
  // keeps that to a few cache lines instead of a walk over every car's component.
  struct LanePose {
    Vector3 position;
    Vector3 heading;
  };
  std::vector<Ref<TrafficCar>> cars;
  std::vector<LanePose> poses;
  TrafficLaneGrid grid;  // the same slots, by where the cars stand
  std::unordered_map<int, std::uint64_t> crossingHolders;  // crossing key -> the car's serial

  // Whether the traffic car with that serial is driving through a crossing now.
  bool InCrossing(std::uint64_t serial) const;
  // Where the player's car stands this frame: its middle, the four corners of its body seen from
  // above and the middles of its long sides; none without a player's car. Worked out once a
  // frame for all the traffic.
  std::span<const Vector3> PlayerFootprint();

 private:
  std::array<Vector3, 7> footprint_{};
  std::size_t footprintCount_ = 0;
  std::uint64_t footprintFrame_ = ~std::uint64_t{0};
  std::uint64_t footprintCar_ = 0;  // the serial of the car whose size is kept
  Vector3 footprintMin_, footprintMax_;  // its body's bounds in its own space
};

}  // namespace cc
