#pragma once
// The city the courier drives in: a square grid of straight roads with crossings, and blocks
// of pavement with a few buildings between them. Roads are drawn, collide and are walkable for
// the navigation mesh; pavements and buildings are drawn and collide. Every piece is a box:
// its object's scale is the box's size and its top is the road surface at y = 0 (buildings
// stand on it).

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/base/math.h"

namespace cc {

struct CityLayout {
  float size = 800;        // metres along x and z, from the origin: room for orders of 50 to 800 m
  float blockPitch = 100;  // distance between neighbouring road centrelines
  float roadWidth = 10;
  float laneOffset = 2.5f;  // a lane's centreline, right of its road's: where cars drive
  float slabThickness = 0.3f;  // roads and pavements
  int buildingsPerBlock = 4;   // up to four, one per quarter of the block

  // Roads along z sit at x = i * blockPitch, roads along x at z = j * blockPitch.
  int RoadsPerAxis() const;
  // Centre of the crossing of road i (along z) with road j (along x), on the road surface.
  Vector3 Crossing(int i, int j) const;
  // Halfway between crossings (i, j) and (i + 1, j), on the road along x.
  Vector3 RoadAlongXMidpoint(int i, int j) const;
  // On a road or a crossing (seen from above), at least `margin` metres inside its edges.
  bool OnRoad(Vector3 point, float margin = 0) const;
};

// What BuildCityLayout made: the root object "City" and its children "Roads" and "Blocks".
struct CityObjects {
  Ref<GameObject> root;
  Ref<GameObject> roads;
  Ref<GameObject> blocks;  // a child per block, holding its pavement and buildings
};

CityObjects BuildCityLayout(const CityLayout& layout = {});

// A road piece: a crossing or the road between two, a slab whose top is the road surface.
struct RoadPiece {
  std::string name;
  Vector3 centre;  // of the slab
  Vector3 size;
};
// Every road piece of the city, in the order BuildCityLayout makes them.
std::vector<RoadPiece> RoadPieces(const CityLayout& layout);

}  // namespace cc
