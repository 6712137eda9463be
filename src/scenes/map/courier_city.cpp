/*
 * Places the courier work's points, mud heaps and coins over the city's road grid. Each builder
 * walks the roads with ForEachRoad, picks some by a remainder test on i, j and the direction, and
 * asks RoadsidePoint for the position. Nothing is random, so the same layout gives the same
 * objects, names and places each time.
 */
#include "scenes/map/courier_city.h"

#include <string>

#include "courier/coin_test.h"
#include "progress/money_script.h"
#include "courier/courier_tags.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "courier/coin_spin.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

constexpr float kObstacleSide = 4.3f;  // at the kerb, clear of the traffic's lanes

MaterialPtr Paint(const char* name, Color color) {
  MaterialPtr material = Material::Create(name);
  material->setColor(color);
  return material;
}

// Every road piece of the grid once: (i, j) and its direction.
template <class Visit>
void ForEachRoad(const CityLayout& city, Visit visit) {
  // n counts crossings, and a road needs a next crossing to run to, so the last one on an axis
  // starts none along it. That gives 2n(n - 1) roads: 12 for n = 3, none for n = 1.
  const int n = city.RoadsPerAxis();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (i + 1 < n) visit(i, j, true);
      if (j + 1 < n) visit(i, j, false);
    }
}

}  // namespace

Vector3 RoadsidePoint(const CityLayout& city, int i, int j, bool alongX, float along, float side) {
  const Vector3 crossing = city.Crossing(i, j);
  return alongX ? crossing + Vector3{along, 0.2f, side} : crossing + Vector3{side, 0.2f, along};
}

void BuildCourierPoints(const CityLayout& city) {
  GameObject* give = GameObject::Create("GivePoints");
  GameObject* deliver = GameObject::Create("DeliveryPoints");
  int gives = 0, deliveries = 0;
  ForEachRoad(city, [&](int i, int j, bool alongX) {
    // Kind 0 is a pick-up, 1 a delivery, and 2 leaves the road empty. Road (1, 0) along x gives 7
    // + 0 + 1 = 8, remainder 2, so nothing; along z it gives 7, remainder 1, a delivery.
    const int kind = (i * 7 + j * 3 + (alongX ? 1 : 0)) % 3;
    if (kind == 2) return;
    const float along = city.blockPitch * ((i + j) % 2 == 0 ? 0.35f : 0.65f);
    // On a lane's centreline, where a car driving it stops over the pad.
    const float side = (i + 2 * j) % 2 == 0 ? city.laneOffset : -city.laneOffset;
    GameObject* parent = kind == 0 ? give : deliver;
    const std::string name = kind == 0 ? "GivePoint_" + std::to_string(gives++) : "DeliveryPoint_" + std::to_string(deliveries++);
    Child(*parent, name)->transform().setPosition(RoadsidePoint(city, i, j, alongX, along, side));
  });
}

void BuildObstacles(const CityLayout& city) {
  GameObject* root = GameObject::Create("Obstacles");
  const MaterialPtr mud = Paint("Mud", {0.36f, 0.25f, 0.13f, 1});
  int count = 0;
  ForEachRoad(city, [&](int i, int j, bool alongX) {
    // Road (0, 2) along x gives 22 + 3 = 25 and gets a heap; along z it gives 22 and does not.
    if ((i * 5 + j * 11 + (alongX ? 3 : 0)) % 5 != 0) return;
    GameObject* heap = Child(*root, "MudHeap_" + std::to_string(count++));
    heap->setTag(courier_tags::kObstacle);
    const float side = (i + j) % 2 == 0 ? kObstacleSide : -kObstacleSide;
    Vector3 at = RoadsidePoint(city, i, j, alongX, city.blockPitch * 0.5f, side);
    // Half of the 0.24 height replaces the height from RoadsidePoint, so a unit-high shape centred
    // on its origin rests on y = 0.
    at.y = 0.12f;
    heap->transform().setPosition(at);
    heap->transform().setLocalScale(alongX ? Vector3{2.4f, 0.24f, 1.2f} : Vector3{1.2f, 0.24f, 2.4f});
    auto* renderer = heap->AddComponent<MeshRenderer>();
    renderer->mesh = "mud";
    renderer->setSharedMaterial(mud);
    heap->AddComponent<BoxCollider>();
  });
}

void BuildCoins(const CityLayout& city, MoneyScript* counter) {
  GameObject* root = GameObject::Create("Coins");
  const MaterialPtr gold = Paint("Gold", {1.0f, 0.8f, 0.15f, 1});
  int count = 0;
  ForEachRoad(city, [&](int i, int j, bool alongX) {
    // Road (0, 1) along x gives 5, remainder 1, and gets a coin; along z it gives 7, remainder 3,
    // and does not.
    if ((i * 3 + j * 5 + (alongX ? 0 : 2)) % 4 != 1) return;
    GameObject* coin = Child(*root, "Coin_" + std::to_string(count++));
    const float side = (i + j) % 2 == 0 ? city.laneOffset : -city.laneOffset;
    // 0.42 of the way along is neither of the points' 0.35 and 0.65, so a coin is never centred on
    // one.
    Vector3 at = RoadsidePoint(city, i, j, alongX, city.blockPitch * 0.42f, side);
    at.y = 1.0f;
    coin->transform().setPosition(at);
    GameObject* face = Child(*coin, "Face");
    // Only the face is squashed; the trigger sits on the unscaled parent, so its radius stays 1.2.
    face->transform().setLocalScale({1.0f, 1.0f, 0.25f});
    auto* renderer = face->AddComponent<MeshRenderer>();
    renderer->mesh = "Sphere";
    renderer->setSharedMaterial(gold);
    auto* trigger = coin->AddComponent<SphereCollider>();
    trigger->setIsTrigger(true);
    trigger->setRadius(1.2f);
    coin->AddComponent<CoinTest>()->moneyScript = counter;
    // The face turns, not the coin: its trigger is a ball, which turning would not change, and a
    // still trigger is one the physics need not place again every step.
    face->AddComponent<CoinSpin>();
  });
}

}  // namespace cc
