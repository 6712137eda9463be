/*
 * Closes the city off with four striped walls standing along the outer road edges. DrivableBounds
 * works out one range from the layout and BuildCityEdges uses it for both axes, so the enclosed
 * area is a square.
 */
#include "city/city_edges.h"

#include <string>

#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace cc {
namespace {

constexpr float kWallHeight = 3;
constexpr float kWallThickness = 1.5f;
constexpr float kGapToRoad = 0;  // the wall stands on the road edge: no gap a wheel could drop into

// The size goes in as local scale on the shared "barrier" mesh, and the collider makes the wall
// solid.
void Wall(Transform& parent, std::string name, Vector3 centre, Vector3 size, const MaterialPtr& material) {
  GameObject* wall = GameObject::Create(std::move(name));
  wall->transform().SetParent(&parent, false);
  wall->transform().setLocalPosition(centre);
  wall->transform().setLocalScale(size);
  auto* renderer = wall->AddComponent<MeshRenderer>();
  renderer->mesh = "barrier";
  renderer->setSharedMaterial(material);
  wall->AddComponent<BoxCollider>();
}

}  // namespace

// Roads are centred on multiples of the block pitch from 0, so half a road is added at each end:
// four roads 10 wide at pitch 50 span -5 to 155.
CityBounds DrivableBounds(const CityLayout& layout) {
  const float half = layout.roadWidth / 2;
  return {-half, static_cast<float>(layout.RoadsPerAxis() - 1) * layout.blockPitch + half};
}

GameObject* BuildCityEdges(const CityLayout& layout) {
  MaterialPtr striped = Material::Create("Barrier");
  striped->setColor({0.85f, 0.2f, 0.15f, 1});
  GameObject* edges = GameObject::Create("CityEdges");
  const CityBounds bounds = DrivableBounds(layout);
  const float inner = bounds.max - bounds.min + 2 * kGapToRoad;  // wall-to-wall distance
  const float length = inner + 2 * kWallThickness;                // the walls overlap at the corners
  const float middle = (bounds.min + bounds.max) / 2;
  // Measured to the wall's centre line, so its inner face meets the bound: for -5 to 155, the
  // middle is 75 and the offset 80.75, and taking off half the thickness gives 155.
  const float offset = inner / 2 + kWallThickness / 2;
  // Lowers the centre so that the wall's foot lies one slab thickness below height zero.
  const float y = kWallHeight / 2 - layout.slabThickness;
  Transform& root = edges->transform();
  Wall(root, "Barrier_North", {middle, y, middle + offset}, {length, kWallHeight, kWallThickness}, striped);
  Wall(root, "Barrier_South", {middle, y, middle - offset}, {length, kWallHeight, kWallThickness}, striped);
  Wall(root, "Barrier_East", {middle + offset, y, middle}, {kWallThickness, kWallHeight, length}, striped);
  Wall(root, "Barrier_West", {middle - offset, y, middle}, {kWallThickness, kWallHeight, length}, striped);
  return edges;
}

}  // namespace cc
