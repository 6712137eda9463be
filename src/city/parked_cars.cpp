/*
 * Stands a row of parked cars along one side of a road, each with a collider, a navigation block
 * and a paint selector. Places, rotation and blocking box come from functions of their own,
 * because CityWalkableGeometry reads them without building any car; ParkedCar uses the same ones,
 * so the two descriptions of the ground agree.
 */
#include "city/parked_cars.h"

#include <string>

#include "garage/body_material_selector.h"
#include "platform/navigation/navmesh_walkable.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "city/city_layout.h"
#include "platform/ui/ui_building.h"

namespace cc {
namespace {

constexpr Color kStreetPaints[] = {{0.93f, 0.93f, 0.93f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.7f, 0.1f, 0.12f, 1},
                                   {0.15f, 0.3f, 0.65f, 1},  {0.72f, 0.74f, 0.77f, 1}, {0.2f, 0.45f, 0.3f, 1}};
// Sets both the body's width and the distance from the kerb, so a wider car also stands further
// in.
constexpr float kParkedHalfWidth = 0.8f;
// Along the road, from the block's start: where the cars stand.
constexpr float kPlaces[] = {14, 27, 61, 74};

// Makes a new material on each call, so recolouring one car's body leaves the others alone.
MeshRenderer* Box(GameObject& parent, const char* name, const char* mesh, Vector3 at, Vector3 size, Color colour) {
  GameObject* box = Child(parent, name);
  box->transform().setLocalPosition(at);
  box->transform().setLocalScale(size);
  auto* renderer = box->AddComponent<MeshRenderer>();
  renderer->mesh = mesh;
  MaterialPtr material = Material::Create(name);
  material->setColor(colour);
  renderer->setSharedMaterial(std::move(material));
  return renderer;
}

constexpr Vector3 kBody{kParkedHalfWidth * 2, 0.75f, 4.1f};

void ParkedCar(GameObject& parent, int number, Vector3 position) {
  GameObject* car = Child(parent, "ParkedCar" + std::to_string(number));
  car->transform().setPosition(position);
  car->transform().setRotation(ParkedCarRotation());
  MeshRenderer* body = Box(*car, "Body", "car_body", {0, 0.7f, 0}, kBody, Color::White());
  Box(*car, "Cabin", "car_glass", {0, 1.35f, -0.3f}, {1.5f, 0.55f, 2.0f}, {0.16f, 0.2f, 0.26f, 1});
  MeshRenderer* roof = Box(*car, "Roof", "car_roof", {0, 1.65f, -0.3f}, {1.53f, 0.06f, 2.04f}, Color::White());
  for (float side : {-0.72f, 0.72f})
    for (float end : {-1.3f, 1.3f})
      Box(*car, "Wheel", "car_wheel", {side, 0.32f, end}, {0.25f, 0.64f, 0.64f}, {0.12f, 0.12f, 0.12f, 1});
  const ParkedCarBlock block = ParkedCarBlocker();
  auto* collider = car->AddComponent<BoxCollider>();
  collider->setSize(block.size);
  collider->setCenter(block.centre);
  // Standing on the road, it is in the way of routes too: they go round it.
  auto* blocker = car->AddComponent<NavMeshWalkable>();
  blocker->size = block.size;
  blocker->center = block.centre;

  auto* selector = car->AddComponent<BodyMaterialSelector>();
  selector->bodyColors.assign(std::begin(kStreetPaints), std::end(kStreetPaints));
  selector->objectsToColor = {{body, 0}, {roof, 0}};
}

}  // namespace

// Reaches from the ground to 1.8 m, just over the roof's top at 1.68, with the body's width and
// length.
ParkedCarBlock ParkedCarBlocker() { return {{0, 0.9f, 0}, {kBody.x, 1.8f, kBody.z}}; }

// Turns the car's own z axis, its length, to world +x.
Quaternion ParkedCarRotation() { return Quaternion::LookRotation(Vector3::Right()); }

// With 9 roads, 9 / 2 picks road 4, at z = 400. The kerb offset is 5 - 0.8 - 0.05 = 4.15, so the
// first car stands at (14, 0, 395.85), its side 5 cm inside the road's edge.
std::vector<Vector3> ParkedCarPlaces(const CityLayout& city) {
  const Vector3 blockStart = city.Crossing(0, city.RoadsPerAxis() / 2);
  // On the road against its southern kerb, clear of the traffic lane beside them.
  const float kerb = city.roadWidth / 2 - kParkedHalfWidth - 0.05f;
  std::vector<Vector3> places;
  // The places are metres and do not scale with the pitch: the last car ends at 74 + 2.05 = 76.05,
  // short of the next crossing's edge at 95.
  for (float along : kPlaces) places.push_back(blockStart + Vector3{along, 0, -kerb});
  return places;
}

void PlaceParkedCars(const CityLayout& city) {
  GameObject* street = GameObject::Create("ParkedCars");
  int number = 0;
  for (Vector3 place : ParkedCarPlaces(city)) ParkedCar(*street, number++, place);
}

}  // namespace cc
