#pragma once
// What the city's traffic cars share while their scene lasts: every enabled car and, at the same
// index, where it stands and points, the lane grid over the same slots, and who is inside each
// crossing. It sits on the traffic's root object, so a new scene starts with none of it.

#include <cstdint>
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
};

}  // namespace cc
