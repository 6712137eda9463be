#pragma once
// A traffic car of the city: drives the right-hand lane of the road grid on its own, picks a
// way at every crossing, takes a crossing only when no other traffic car is in it, and slows
// down for the car ahead in its lane and for the player's car. Moved kinematically, so it
// costs the physics next to nothing; tagged "Traffic" for the player's score volumes.

#include <cstddef>
#include <cstdint>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "city/city_layout.h"

namespace cc {

class TrafficSystem;

class TrafficCar : public Component {
 public:
  CityLayout city;
  Ref<TrafficSystem> traffic;  // the cars it shares the roads with (JoinTraffic)
  float cruiseSpeed = 11;  // m/s on a straight road
  float turnSpeed = 5.5f;  // m/s through a crossing
  float acceleration = 3;  // m/s²
  float braking = 9;       // m/s²
  float laneOffset = 2.5f; // right of the centreline
  float lookAhead = 16;    // metres it watches ahead of itself
  float gapAhead = 6;      // metres kept to what is ahead, nose to centre

  float speed = 0;  // m/s now

  // Puts the car on the lane leaving crossing (i, j) heading (dx, dz), `along` metres from the
  // crossing's centre.
  void Place(int i, int j, int dx, int dz, float along);
  // Shares the roads with the cars of `system` from now on.
  void JoinTraffic(TrafficSystem& system);
  Vector3 heading() const { return heading_; }  // where the car points, level
  bool inCrossing() const { return turning_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Piece {
    Vector3 start, control, end;
    float length = 1;
  };
  static Vector3 RightOf(Vector3 forward) { return {forward.z, 0, -forward.x}; }
  Vector3 LanePoint(int i, int j, Vector3 direction, float along) const;
  Vector3 Bezier(float t) const;
  Vector3 PieceTangent() const;
  void Pose();
  void EnterSegment();
  bool TryEnterCrossing();
  float AllowedSpeed() const;
  void Release();
  void Enlist();
  void Delist();
  void Publish() const;  // writes the pose into the traffic's packed list the others read
  int CrossingKey(int i, int j) const { return i * 4096 + j; }

  int i_ = 0, j_ = 0;   // the crossing the current segment leaves (or the crossing being crossed)
  int dx_ = 1, dz_ = 0; // heading on the grid
  int nextDx_ = 1, nextDz_ = 0;
  bool turning_ = false;
  Piece piece_;
  float t_ = 0;  // 0..1 along the piece
  // Kept with the pose: every other car reads them each frame, and a world position read
  // through the transform would cost each of them a walk up the hierarchy.
  Vector3 heading_{1, 0, 0};
  Vector3 position_;
  std::uint64_t posedStamp_ = 0;  // the Transform's change stamp right after this car posed it
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  std::size_t slot_ = kNoSlot;  // index in the traffic's list of enabled cars
};

}  // namespace cc
