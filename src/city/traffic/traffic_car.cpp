#include "city/traffic/traffic_car.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/vehicle/vehicle_kit.h"
#include "city/traffic/traffic_system.h"

namespace cc {
namespace {

constexpr float kLaneHalfWidth = 2.2f;    // what is this far beside the car's line is not in its way
constexpr float kStopBeforeCrossing = 1;  // metres short of the crossing a waiting car stands
constexpr float kReserveDistance = 10;    // a crossing is asked for this far before it

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

Vector3 TrafficCar::LanePoint(int i, int j, Vector3 direction, float along) const {
  return city.Crossing(i, j) + direction * along + RightOf(direction) * laneOffset;
}

Vector3 TrafficCar::PieceTangent() const {
  const float t = std::clamp(t_, 0.0f, 1.0f);
  const Vector3 tangent = (piece_.control - piece_.start) * (2 * (1 - t)) + (piece_.end - piece_.control) * (2 * t);
  if (tangent.SqrMagnitude() < 1e-8f) return Vector3{static_cast<float>(dx_), 0, static_cast<float>(dz_)};
  return tangent.Normalized();
}

Vector3 TrafficCar::Bezier(float t) const {
  const float u = 1 - t;
  return piece_.start * (u * u) + piece_.control * (2 * u * t) + piece_.end * (t * t);
}

void TrafficCar::Place(int i, int j, int dx, int dz, float along) {
  Release();
  i_ = i;
  j_ = j;
  dx_ = dx;
  dz_ = dz;
  turning_ = false;
  EnterSegment();
  const float w = city.roadWidth;
  t_ = std::clamp((along - w / 2) / std::max(city.blockPitch - w, 1.0f), 0.0f, 1.0f);
  Pose();
}

void TrafficCar::Pose() {
  const Vector3 heading = PieceTangent();
  const Vector3 position = Bezier(t_);
  // A car standing still (waiting at a crossing, or behind one that waits) keeps its Transform
  // untouched, so the physics has no moved body to read again; unless someone else moved it.
  const bool same = position == position_ && heading == heading_ && posedStamp_ != 0 &&
                    transform().changeStamp() == posedStamp_;
  heading_ = heading;
  position_ = position;
  if (!same) {
    transform().SetPositionAndRotation(position_, Quaternion::LookRotation(heading_));  // one change notice
    posedStamp_ = transform().changeStamp();
  }
  Publish();
}

void TrafficCar::Publish() const {
  TrafficSystem* shared = traffic.get();
  if (shared == nullptr) return;
  auto& list = shared->poses;
  if (slot_ < list.size() && shared->cars[slot_].id() == id()) {
    list[slot_] = {position_, heading_};
    shared->grid.Move(static_cast<std::uint32_t>(slot_), position_);
  }
}

// The straight run from crossing (i_, j_) to the next one, and the way to take there.
void TrafficCar::EnterSegment() {
  const Vector3 dir{static_cast<float>(dx_), 0, static_cast<float>(dz_)};
  const float w = city.roadWidth;
  piece_.start = LanePoint(i_, j_, dir, w / 2);
  piece_.end = LanePoint(i_, j_, dir, city.blockPitch - w / 2);
  piece_.control = (piece_.start + piece_.end) * 0.5f;
  piece_.length = std::max(Vector3::Distance(piece_.start, piece_.end), 0.1f);

  const int n = city.RoadsPerAxis();
  const int bi = i_ + dx_, bj = j_ + dz_;
  auto leads = [&](int x, int z) {
    const int ni = bi + x, nj = bj + z;
    return ni >= 0 && nj >= 0 && ni < n && nj < n;
  };
  // Straight ahead twice as often as each turn; back the way it came only at a dead end.
  const int choices[4][2] = {{dx_, dz_}, {dx_, dz_}, {dz_, -dx_}, {-dz_, dx_}};
  int options[4][2];
  int count = 0;
  for (const auto& c : choices)
    if (leads(c[0], c[1])) {
      options[count][0] = c[0];
      options[count][1] = c[1];
      ++count;
    }
  if (count == 0) {
    nextDx_ = -dx_;
    nextDz_ = -dz_;
    return;
  }
  const int pick = Random::Range(0, count);
  nextDx_ = options[pick][0];
  nextDz_ = options[pick][1];
}

bool TrafficCar::TryEnterCrossing() {
  TrafficSystem* shared = traffic.get();
  if (shared == nullptr) return true;  // alone in the city
  const int key = CrossingKey(i_ + dx_, j_ + dz_);
  auto& holders = shared->crossingHolders;
  auto found = holders.find(key);
  if (found != holders.end() && found->second != id().serial) return false;
  holders[key] = id().serial;
  return true;
}

void TrafficCar::Release() {
  TrafficSystem* shared = traffic.get();
  if (shared == nullptr) return;
  auto& holders = shared->crossingHolders;
  for (auto it = holders.begin(); it != holders.end();)
    it = it->second == id().serial ? holders.erase(it) : std::next(it);
}

void TrafficCar::JoinTraffic(TrafficSystem& system) {
  if (traffic.get() == &system) return;
  Delist();
  traffic = &system;
  if (isActiveAndEnabled()) Enlist();
}

void TrafficCar::OnEnable() {
  position_ = transform().position();  // until its first pose
  Enlist();
}

void TrafficCar::Enlist() {
  TrafficSystem* shared = traffic.get();
  if (shared == nullptr || slot_ != kNoSlot) return;
  slot_ = shared->cars.size();
  shared->cars.emplace_back(this);
  shared->poses.push_back({position_, heading_});
  shared->grid.Add(static_cast<std::uint32_t>(slot_), position_);
}

void TrafficCar::OnDisable() { Delist(); }

void TrafficCar::Delist() {
  Release();
  TrafficSystem* shared = traffic.get();
  if (shared == nullptr) {
    slot_ = kNoSlot;
    return;
  }
  auto& list = shared->cars;
  auto& packed = shared->poses;
  if (slot_ >= list.size() || list[slot_].id() != id()) {
    const auto mine = std::find_if(list.begin(), list.end(), [this](const Ref<TrafficCar>& car) { return car.id() == id(); });
    slot_ = static_cast<std::size_t>(mine - list.begin());
    if (slot_ >= list.size()) {
      slot_ = kNoSlot;
      return;
    }
  }
  // The last car takes the freed place, so the list stays packed.
  const std::size_t last = list.size() - 1;
  shared->grid.RemoveTakingLast(static_cast<std::uint32_t>(slot_), static_cast<std::uint32_t>(last));
  if (slot_ != last) {
    list[slot_] = list[last];
    packed[slot_] = packed[last];
    if (TrafficCar* moved = list[slot_].get()) moved->slot_ = slot_;
  }
  list.pop_back();
  packed.pop_back();
  slot_ = kNoSlot;
}

// How fast the car may go for what is ahead of it in its lane.
float TrafficCar::AllowedSpeed() const {
  const Vector3 at = position_;
  const Vector3 forward = heading_;
  const Vector3 right = RightOf(forward);
  // In a crossing it follows whoever is already on its exit road.
  const Vector3 lane = turning_ ? Vector3{static_cast<float>(nextDx_), 0, static_cast<float>(nextDz_)} : forward;
  float allowed = cruiseSpeed;
  auto limitFor = [&](Vector3 position, float laneHalfWidth) {
    const Vector3 offset = Flat(position - at);
    const float ahead = Vector3::Dot(offset, forward);
    if (ahead <= 0 || ahead > lookAhead) return;
    if (std::fabs(Vector3::Dot(offset, right)) > laneHalfWidth) return;
    const float room = std::clamp((ahead - gapAhead) / std::max(lookAhead - gapAhead, 0.1f), 0.0f, 1.0f);
    allowed = std::min(allowed, room * cruiseSpeed);
  };
  const float sameWay = turning_ ? 0.7f : 0.5f;
  static const std::vector<TrafficSystem::LanePose> kAlone;
  const TrafficSystem* shared = traffic.get();
  const auto& packed = shared != nullptr ? shared->poses : kAlone;
  auto consider = [&](std::size_t k) {
    if (k == slot_) return;
    if (Vector3::Dot(packed[k].heading, lane) < sameWay) return;  // crossing or oncoming
    limitFor(packed[k].position, kLaneHalfWidth);
  };
  // Whatever can hold it back stands within its look ahead and a lane's width; the metre more
  // keeps rounding on the right side. The smallest limit found is the same in any order.
  const float reach = lookAhead + kLaneHalfWidth + 1;
  if (shared != nullptr && !shared->grid.ForEachNear(at, reach, consider))
    for (std::size_t k = 0; k < packed.size(); ++k) consider(k);
  if (VehicleRegistry* registry = VehicleRegistry::Instance())
    if (const CarController* player = registry->activePlayerVehicle.get())
      limitFor(player->transform().position(), kLaneHalfWidth + 0.6f);
  return allowed;
}

void TrafficCar::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  float target = turning_ ? turnSpeed : cruiseSpeed;
  bool mayEnter = true;
  if (!turning_) {
    const float remaining = (1 - t_) * piece_.length;
    target = std::min(target, turnSpeed + remaining * 0.5f);  // slow down into the crossing
    if (remaining < kReserveDistance) mayEnter = TryEnterCrossing();
    if (!mayEnter) target = std::min(target, std::max(0.0f, remaining - kStopBeforeCrossing) * 1.2f);
  }
  target = std::min(target, AllowedSpeed());
  speed = MoveTowards(speed, target, (target < speed ? braking : acceleration) * dt);

  t_ += speed * dt / piece_.length;
  if (t_ >= 1) {
    if (!turning_ && !mayEnter) {
      t_ = 1;
      speed = 0;
    } else if (!turning_) {
      // Into the crossing: a curve from this lane to the lane of the way chosen.
      const float overflow = (t_ - 1) * piece_.length;
      i_ += dx_;
      j_ += dz_;
      const Vector3 dir{static_cast<float>(dx_), 0, static_cast<float>(dz_)};
      const Vector3 next{static_cast<float>(nextDx_), 0, static_cast<float>(nextDz_)};
      const float w = city.roadWidth;
      const Vector3 centre = city.Crossing(i_, j_);
      piece_.start = piece_.end;
      piece_.end = centre + next * (w / 2) + RightOf(next) * laneOffset;
      piece_.control = Vector3::Dot(dir, next) > 0.5f ? (piece_.start + piece_.end) * 0.5f
                                                        : centre + RightOf(dir) * laneOffset + RightOf(next) * laneOffset;
      if (Vector3::Dot(dir, next) < -0.5f) piece_.control = centre + dir * (w / 2);  // turning back at a dead end
      piece_.length = std::max((Vector3::Distance(piece_.start, piece_.control) +
                                Vector3::Distance(piece_.control, piece_.end) +
                                Vector3::Distance(piece_.start, piece_.end)) / 2, 0.5f);
      turning_ = true;
      t_ = std::min(overflow / piece_.length, 1.0f);
    } else {
      const float overflow = (t_ - 1) * piece_.length;
      turning_ = false;
      Release();
      dx_ = nextDx_;
      dz_ = nextDz_;
      EnterSegment();
      t_ = std::min(overflow / piece_.length, 1.0f);
    }
  }
  Pose();
}

}  // namespace cc
