// Route line cost in grid cities: one path query between far-apart road points (the courier
// line redraws every 0.22 s), and building the 1 km city's mesh once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "bench_report.h"
#include "grid_city.h"
#include "platform/navigation/navmesh.h"

namespace cc {
namespace {

NavMeshGeometry CityGeometry() {
  const GridCity city = MakeGridCity();
  NavMeshGeometry geometry;
  geometry.AddMesh(city.vertices, city.triangles);
  return geometry;
}

NavMeshBuildSettings SettingsForTile(int tileSize) {
  NavMeshBuildSettings settings;
  settings.tileSize = tileSize;
  return settings;
}

void BM_BuildCityNavMesh(benchmark::State& state) {
  const NavMeshGeometry geometry = CityGeometry();
  const NavMeshBuildSettings settings = SettingsForTile(static_cast<int>(state.range(0)));
  int tiles = 0, polygons = 0;
  for (auto _ : state) {
    NavMeshBuildResult built = NavMesh::Build(geometry, settings);
    if (!built.Ok()) {
      state.SkipWithError(built.error.c_str());
      return;
    }
    tiles = built.mesh->TileCount();
    polygons = built.mesh->PolygonCount();
  }
  state.counters["tiles"] = tiles;
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildCityNavMesh)->ArgName("tile")->Arg(0)->Arg(64)->Arg(128)->Arg(256)
    ->Iterations(1)->Unit(benchmark::kMillisecond);

// One route query between far-apart road points on the 1 km and 2 km cities, with the game's
// mesh settings (edge 0, tile -1) or another longest polygon edge in metres and tile size in cells.
// Goal with the defaults: p95 at most 100 us at 1 km and 220 us at 2 km.
std::shared_ptr<NavMesh> CityMeshWithEdge(int citySize, int edge, int tile) {
  static std::map<std::tuple<int, int, int>, std::shared_ptr<NavMesh>> built;
  auto& mesh = built[{citySize, edge, tile}];
  if (!mesh) {
    const GridCity city = MakeGridCity(static_cast<float>(citySize));
    NavMeshGeometry geometry;
    geometry.AddMesh(city.vertices, city.triangles);
    NavMeshBuildSettings settings;
    if (edge > 0) settings.maxEdgeLength = static_cast<float>(edge);
    if (tile >= 0) settings.tileSize = tile;
    NavMeshBuildResult result = NavMesh::Build(geometry, settings);
    mesh = result.mesh;
  }
  return mesh;
}

void BM_CityPathQuery(benchmark::State& state) {
  const int citySize = static_cast<int>(state.range(0)), edge = static_cast<int>(state.range(1));
  const int tile = static_cast<int>(state.range(2));
  auto mesh = CityMeshWithEdge(citySize, edge, tile);
  if (!mesh) {
    state.SkipWithError("city navigation mesh did not build");
    return;
  }
  const GridCity city = MakeGridCity(static_cast<float>(citySize));
  std::mt19937 rng(20240611);
  std::vector<std::pair<Vector3, Vector3>> trips;
  while (trips.size() < 512) {
    const Vector3 a = city.RandomRoadPoint(rng), b = city.RandomRoadPoint(rng);
    if (Vector3::Distance(a, b) >= 0.6f * city.size) trips.emplace_back(a, b);
  }
  NavMeshPath path;
  std::vector<double> micros;
  micros.reserve(1 << 16);
  size_t next = 0, notComplete = 0, corners = 0;
  double stretch = 0;  // route length over the distance along the grid, summed
  for (auto _ : state) {
    const auto& [from, to] = trips[next++ % trips.size()];
    const auto start = std::chrono::steady_clock::now();
    const bool found = mesh->CalculatePath(from, to, path);
    const auto stop = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(found);
    micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    if (!found || path.status != NavMeshPathStatus::Complete) ++notComplete;
    corners += path.corners.size();
    float length = 0;
    for (size_t i = 0; i + 1 < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i], path.corners[i + 1]);
    stretch += length / (std::fabs(to.x - from.x) + std::fabs(to.z - from.z));
  }
  const double p95 = bench::Percentile(micros, 0.95);
  state.counters["polygons"] = mesh->PolygonCount();
  state.counters["median_us"] = bench::Percentile(micros, 0.5);
  state.counters["p95_us"] = p95;
  state.counters["max_us"] = bench::Percentile(micros, 1.0);
  state.counters["not_complete"] = static_cast<double>(notComplete);
  state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(std::max<size_t>(micros.size(), 1));
  // Path shape: the mean route length against the way along the grid's roads (1 is no detour).
  state.counters["length_vs_grid"] = stretch / static_cast<double>(std::max<size_t>(micros.size(), 1));
  if (edge == 0 && tile < 0) bench::Keep(citySize == 1000 ? "p95_1km" : "p95_2km", notComplete == 0 ? p95 : 1e9);
}
BENCHMARK(BM_CityPathQuery)
    ->ArgNames({"city", "edge", "tile"})  // edge 0 and tile -1: the game's settings
    ->ArgsProduct({{1000, 2000}, {0, 12, 50, 100}, {-1}})
    ->ArgsProduct({{1000, 2000}, {100}, {0, 128, 512}})
    ->Iterations(3000)  // one run per repetition, so each kept figure is a whole repetition
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  return cc::bench::RunAndReport(argc, argv, [] {
    const double oneKm = cc::bench::MedianOf("p95_1km"), twoKm = cc::bench::MedianOf("p95_2km");
    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "route query p95 with the game's settings: 1 km %.1f us (goal <= 100), 2 km %.1f us (goal <= 220)",
                  oneKm, twoKm);
    return cc::bench::Closing{summary, std::max(oneKm / 100, twoKm / 220), 1.0};
  });
}
