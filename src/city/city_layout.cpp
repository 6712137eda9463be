/*
 * Turns a CityLayout into a road grid and then into scene objects. The grid queries give the
 * crossings and road lines, RoadPieces derives the road slabs from them, and BuildCityLayout makes
 * a box of each slab and fills the squares between the roads with pavement and buildings. Nothing
 * but the layout and a hash of grid indices decides the result, so equal layouts give equal
 * cities. The merge of static pieces runs last, over the finished tree.
 */
#include "city/city_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/render/material.h"
#include "platform/navigation/navmesh_walkable.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/render/static_mesh_batch.h"

namespace cc {

// Counts the blocks that fit and adds the road that closes the last one: 800 / 100 gives 8 blocks
// and 9 roads. The small term keeps a quotient that rounding left just under a whole number from
// losing a road. A pitch of zero or a negative size gives 1, before any division.
int CityLayout::RoadsPerAxis() const {
  return blockPitch > 0 && size >= 0 ? static_cast<int>(std::floor(size / blockPitch + 1e-4f)) + 1 : 1;
}

Vector3 CityLayout::Crossing(int i, int j) const {
  return {static_cast<float>(i) * blockPitch, 0, static_cast<float>(j) * blockPitch};
}

Vector3 CityLayout::RoadAlongXMidpoint(int i, int j) const {
  return Crossing(i, j) + Vector3{blockPitch / 2, 0, 0};
}

bool CityLayout::OnRoad(Vector3 point, float margin) const {
  // The margin narrows the road from both sides: 10 m wide with a margin of 1 leaves 4 m either
  // side of the centreline. A margin above half the width makes this negative, and no point
  // passes.
  const float half = roadWidth / 2 - margin;
  const float extent = static_cast<float>(RoadsPerAxis() - 1) * blockPitch;
  auto nearLine = [&](float v) {
    // Clamped to roads that exist, so a point beyond the last road is measured against that road
    // and not against an imaginary next one.
    const float nearest = std::clamp(std::round(v / blockPitch), 0.0f, static_cast<float>(RoadsPerAxis() - 1));
    return std::fabs(v - nearest * blockPitch) <= half;
  };
  // Being near a line on one axis says nothing about the other: x = 0, z = 5000 lies on the line
  // of road 0 but far past its end. By default this admits -5 to 805.
  auto within = [&](float v) { return v >= -half && v <= extent + half; };
  return within(point.x) && within(point.z) && (nearLine(point.x) || nearLine(point.z));
}

namespace {

// Constructing a Palette creates its six materials, so one is made per build and passed by
// reference to share them among the boxes.
struct Palette {
  MaterialPtr road = Coloured("Road", {0.32f, 0.32f, 0.34f, 1});
  MaterialPtr pavement = Coloured("Pavement", {0.55f, 0.6f, 0.5f, 1});
  MaterialPtr buildings[4] = {Coloured("BuildingSand", {0.85f, 0.78f, 0.62f, 1}),
                              Coloured("BuildingBrick", {0.7f, 0.38f, 0.3f, 1}),
                              Coloured("BuildingConcrete", {0.72f, 0.74f, 0.76f, 1}),
                              Coloured("BuildingGlass", {0.4f, 0.55f, 0.7f, 1})};

  static MaterialPtr Coloured(const char* name, Color color) {
    MaterialPtr material = Material::Create(name);
    material->setColor(color);
    return material;
  }
};

// Same city every time: a small integer hash instead of the game's random generator.
float Hash01(int a, int b, int c) {
  // Unsigned arithmetic wraps on overflow, so the large products are well defined and the same
  // everywhere.
  std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u ^
                    static_cast<std::uint32_t>(c) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The remainder runs from 0 to 9999, so both 0 and 1 can come out.
  return static_cast<float>(h % 10000u) / 9999.0f;
}

GameObject* Box(Transform& parent, std::string name, Vector3 centre, Vector3 size, const char* mesh,
                const MaterialPtr& material) {
  GameObject* box = GameObject::Create(std::move(name));
  box->transform().SetParent(&parent, false);
  box->transform().setLocalPosition(centre);
  box->transform().setLocalScale(size);
  auto* renderer = box->AddComponent<MeshRenderer>();
  renderer->mesh = mesh;
  renderer->setSharedMaterial(material);
  box->AddComponent<BoxCollider>();  // unit box, scaled with the object
  return box;
}

void BuildRoads(Transform& parent, const CityLayout& layout, const Palette& palette) {
  for (const RoadPiece& piece : RoadPieces(layout))
    Box(parent, piece.name, piece.centre, piece.size, "road", palette.road)->AddComponent<NavMeshWalkable>();
}

// A pavement slab filling the block and a building in each of its first quarters.
void BuildBlock(Transform& parent, int i, int j, const CityLayout& layout, const Palette& palette) {
  const std::string at = std::to_string(i) + "_" + std::to_string(j);
  GameObject* block = GameObject::Create("Block_" + at);
  block->transform().SetParent(&parent, false);
  const Vector3 centre = layout.Crossing(i, j) + Vector3{layout.blockPitch / 2, 0, layout.blockPitch / 2};
  block->transform().setLocalPosition(centre);
  // Half a road borders the block on each side, so one whole road width comes off the pitch: 100 -
  // 10 = 90.
  const float inner = layout.blockPitch - layout.roadWidth;
  Box(block->transform(), "Pavement", {0, -layout.slabThickness / 2, 0}, {inner, layout.slabThickness, inner},
      "pavement", palette.pavement);

  const float quarter = inner / 2;
  // Capped at a quarter of the quarter's side, so on small blocks at least half of it remains for
  // the building. By default quarter is 45, setback 6 and room below 33.
  const float setback = std::min(6.0f, quarter / 4);
  // The signs below tell only four places apart, so a fifth building would stand inside the first.
  const int count = std::clamp(layout.buildingsPerBlock, 0, 4);
  for (int k = 0; k < count; ++k) {
    const float sx = k % 2 == 0 ? -1.0f : 1.0f, sz = k < 2 ? -1.0f : 1.0f;
    const float room = quarter - 2 * setback;
    // Each building uses three hash inputs of its own, k * 3 to k * 3 + 2, so width, depth and
    // height vary separately. Width and depth take 60 to 100 % of the room, 19.8 to 33 m by
    // default; height is 8 to 40 m.
    const float width = room * (0.6f + 0.4f * Hash01(i, j, k * 3));
    const float depth = room * (0.6f + 0.4f * Hash01(i, j, k * 3 + 1));
    const float height = 8 + 32 * Hash01(i, j, k * 3 + 2);
    Box(block->transform(), "Building_" + std::to_string(k), {sx * quarter / 2, height / 2, sz * quarter / 2},
        {width, height, depth}, "building", palette.buildings[static_cast<std::size_t>((i + 2 * j + k) % 4)]);
  }
}

}  // namespace

// Crossings are squares of the road's width and the pieces between them are shortened by that
// width, so slabs meet without overlapping: 10 + 90 = 100. CityWalkableGeometry walks this same
// list, so its order and sizes must match what gets built.
std::vector<RoadPiece> RoadPieces(const CityLayout& layout) {
  std::vector<RoadPiece> pieces;
  const int n = layout.RoadsPerAxis();
  const float w = layout.roadWidth;
  const float span = layout.blockPitch - w;  // a road piece between two crossings
  const Vector3 down{0, -layout.slabThickness / 2, 0};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const std::string at = std::to_string(i) + "_" + std::to_string(j);
      const Vector3 crossing = layout.Crossing(i, j);
      pieces.push_back({"Crossing_" + at, crossing + down, {w, layout.slabThickness, w}});
      // The last road has no further crossing to reach, so it gets no piece here; RoadZ is limited
      // alike.
      if (i + 1 < n) pieces.push_back({"RoadX_" + at, layout.RoadAlongXMidpoint(i, j) + down, {span, layout.slabThickness, w}});
      if (j + 1 < n)
        pieces.push_back({"RoadZ_" + at, crossing + Vector3{0, 0, layout.blockPitch / 2} + down, {w, layout.slabThickness, span}});
    }
  return pieces;
}

CityObjects BuildCityLayout(const CityLayout& layout) {
  const Palette palette;
  GameObject* city = GameObject::Create("City");
  GameObject* roads = GameObject::Create("Roads");
  roads->transform().SetParent(&city->transform(), false);
  BuildRoads(roads->transform(), layout, palette);
  GameObject* blocks = GameObject::Create("Blocks");
  blocks->transform().SetParent(&city->transform(), false);
  const int n = layout.RoadsPerAxis();
  // Blocks lie between roads, so there is one fewer per axis: 9 roads enclose 8 by 8 blocks.
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) BuildBlock(blocks->transform(), i, j, layout, palette);
  // The roads, pavements and buildings never move: each quarter of the city is drawn as one
  // mesh per kind of piece.
  MergeStaticPieces(*city, layout.size / 2 + layout.roadWidth);
  return {city, roads, blocks};
}

}  // namespace cc
