/*
 * Fills the road grid with cars that drive themselves. BuildTraffic lists the lanes in both
 * directions, shuffles them and walks the list, putting at most one car on each until the count is
 * reached or the lanes run out. Each car is assembled by BuildTrafficCar, then given its city,
 * joined to the shared TrafficSystem and placed, in that order, since placing reads the city and
 * publishes the pose to the system.
 */
#include "city/traffic/traffic_builder.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "courier/courier_tags.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_building.h"
#include "shell/traffic_saver.h"
#include "city/traffic/traffic_car.h"
#include "city/traffic/traffic_system.h"

namespace cc {
namespace {

constexpr float kKeepClear = 30;
constexpr Color kPaints[] = {{0.85f, 0.85f, 0.86f, 1}, {0.15f, 0.15f, 0.17f, 1}, {0.62f, 0.08f, 0.1f, 1},
                             {0.1f, 0.25f, 0.6f, 1},    {0.9f, 0.72f, 0.1f, 1},   {0.2f, 0.5f, 0.3f, 1},
                             {0.55f, 0.57f, 0.6f, 1},   {0.95f, 0.95f, 0.95f, 1}};

void AddShape(GameObject& parent, const char* name, const char* mesh, Vector3 at, Vector3 size, const MaterialPtr& paint) {
  GameObject* part = Child(parent, name);
  part->transform().setLocalPosition(at);
  part->transform().setLocalScale(size);
  auto* renderer = part->AddComponent<MeshRenderer>();
  renderer->mesh = mesh;
  renderer->setSharedMaterial(paint);
}

struct Lane {
  int i, j, dx, dz;
};

}  // namespace

GameObject* BuildTrafficCar(int index) {
  GameObject* car = GameObject::Create("TrafficCar_" + std::to_string(index));
  car->setTag(courier_tags::kTraffic);
  // TrafficCar sets the transform itself, so the body is kinematic and forces do not move it.
  car->AddComponent<Rigidbody>()->setIsKinematic(true);
  GameObject* body = Child(*car, "Body");
  body->setTag(courier_tags::kTraffic);
  body->transform().setLocalPosition({0, 0.85f, 0});
  // Centred at 0.85 and 1.3 high, the box spans 0.2 to 1.5 m and stays clear of the road surface.
  body->AddComponent<BoxCollider>()->setSize({1.8f, 1.3f, 4.2f});

  // Glass and tyre materials are made on the first call and shared by all later cars; only the
  // paint is made per car.
  static const MaterialPtr glass = [] {
    MaterialPtr m = Material::Create("TrafficGlass");
    m->setColor({0.18f, 0.22f, 0.28f, 1});
    return m;
  }();
  static const MaterialPtr tyre = [] {
    MaterialPtr m = Material::Create("TrafficTyre");
    m->setColor({0.08f, 0.08f, 0.08f, 1});
    return m;
  }();
  MaterialPtr paint = Material::Create("TrafficPaint");
  // The eight paints repeat: index 9 takes the second.
  paint->setColor(kPaints[static_cast<std::size_t>(index) % std::size(kPaints)]);
  AddShape(*car, "BodyModel", "car_body", {0, 0.7f, 0}, {1.8f, 0.7f, 4.2f}, paint);
  AddShape(*car, "Cabin", "car_body", {0, 1.3f, -0.3f}, {1.6f, 0.55f, 2.2f}, glass);
  for (int k = 0; k < 4; ++k) {
    const float x = k % 2 == 0 ? -0.85f : 0.85f, z = k < 2 ? 1.3f : -1.3f;
    AddShape(*car, "Wheel", "car_wheel", {x, 0.34f, z}, {0.25f, 0.68f, 0.68f}, tyre);
  }
  car->AddComponent<TrafficCar>();
  return car;
}

GameObject* BuildTraffic(const CityLayout& city, Vector3 keepClearOf, int count) {
  // Zero is a valid request and places no car; only a negative count reads the setting.
  if (count < 0) count = TrafficSaver::StoredAmount();
  GameObject* root = GameObject::Create("Traffic");
  auto* traffic = root->AddComponent<TrafficSystem>();
  const int n = city.RoadsPerAxis();
  std::vector<Lane> lanes;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // A lane is named by the crossing it leaves and its heading, so one road gives two: from (i,
      // j) towards +x and from (i + 1, j) towards -x.
      if (i + 1 < n) lanes.push_back({i, j, 1, 0}), lanes.push_back({i + 1, j, -1, 0});
      if (j + 1 < n) lanes.push_back({i, j, 0, 1}), lanes.push_back({i, j + 1, 0, -1});
    }
  // One car per lane at most, in a shuffled order, clear of the player's start.
  for (std::size_t k = lanes.size(); k > 1; --k)
    std::swap(lanes[k - 1], lanes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(k)))]);
  int placed = 0;
  for (const Lane& lane : lanes) {
    if (placed >= count) break;
    // By default 10 to 85 m from the crossing's centre, within the straight run of 5 to 95, so no
    // car starts inside a crossing.
    const float along = Random::Range(city.roadWidth, city.blockPitch - city.roadWidth * 1.5f);
    const Vector3 dir{static_cast<float>(lane.dx), 0, static_cast<float>(lane.dz)};
    // A lane whose spot is too near is dropped, not tried again, and does not count as placed.
    if (Vector3::Distance(city.Crossing(lane.i, lane.j) + dir * along, keepClearOf) < kKeepClear) continue;
    GameObject* car = BuildTrafficCar(placed);
    car->transform().SetParent(&root->transform(), false);
    auto* driver = car->GetComponent<TrafficCar>();
    driver->city = city;
    // Joining first gives an enabled car its slot, so the pose set by Place reaches the list the
    // other cars read.
    driver->JoinTraffic(*traffic);
    driver->cruiseSpeed = Random::Range(9.0f, 13.0f);
    driver->Place(lane.i, lane.j, lane.dx, lane.dz, along);
    ++placed;
  }
  return root;
}

}  // namespace cc
