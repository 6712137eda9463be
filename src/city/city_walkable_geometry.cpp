#include "city/city_walkable_geometry.h"

#include "city/parked_cars.h"

namespace cc {
namespace {

// A box walkable placed as its object stands: scale, then rotation, then position.
void AddPlacedBox(NavMeshGeometry& out, Vector3 centre, Vector3 size, Vector3 position, Quaternion rotation,
                  Vector3 scale) {
  NavMeshGeometry box;
  box.AddBox(centre, size);
  out.Append(box, position, rotation, scale);
}

// The world rotation of an object given `world` under a parent standing at the origin: the
// engine keeps it as a local rotation and gives it back composed, each step normalised.
Quaternion UnderOrigin(Quaternion world) {
  const Quaternion local = (Quaternion::Inverse(Quaternion::Identity()) * world).Normalized();
  return (Quaternion::Identity() * local).Normalized();
}

}  // namespace

NavMeshGeometry CityWalkableGeometry(const CityLayout& layout) {
  NavMeshGeometry geometry;
  // The same order as the built map's walkables: the roads first, then the parked cars.
  for (const RoadPiece& piece : RoadPieces(layout))
    AddPlacedBox(geometry, Vector3::Zero(), Vector3::One(), piece.centre, Quaternion::Identity(), piece.size);
  const ParkedCarBlock block = ParkedCarBlocker();
  const Quaternion rotation = UnderOrigin(ParkedCarRotation());
  for (Vector3 place : ParkedCarPlaces(layout))
    AddPlacedBox(geometry, block.centre, block.size, place, rotation, Vector3::One());
  return geometry;
}

}  // namespace cc
