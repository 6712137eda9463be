// Route line cost in a 1 km x 1 km grid city: one path query between far-apart road
// points (the courier line redraws every 0.22 s), and building the city's mesh once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <vector>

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

std::shared_ptr<NavMesh> CityMesh(int tileSize) {
  static std::map<int, std::shared_ptr<NavMesh>> built;
  auto& mesh = built[tileSize];
  if (!mesh) mesh = NavMesh::Build(CityGeometry(), SettingsForTile(tileSize)).mesh;
  return mesh;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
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

void BM_CityPathQuery(benchmark::State& state) {
  auto mesh = CityMesh(static_cast<int>(state.range(0)));
  if (!mesh) {
    state.SkipWithError("city navigation mesh did not build");
    return;
  }
  const GridCity city = MakeGridCity();
  std::mt19937 rng(20240611);
  std::vector<std::pair<Vector3, Vector3>> trips;
  while (trips.size() < 512) {
    const Vector3 a = city.RandomRoadPoint(rng), b = city.RandomRoadPoint(rng);
    if (Vector3::Distance(a, b) >= 600) trips.emplace_back(a, b);
  }
  NavMeshPath path;
  std::vector<double> micros;
  micros.reserve(1 << 16);
  size_t next = 0, notComplete = 0, corners = 0;
  for (auto _ : state) {
    const auto& [from, to] = trips[next++ % trips.size()];
    const auto start = std::chrono::steady_clock::now();
    const bool found = mesh->CalculatePath(from, to, path);
    const auto stop = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(found);
    micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    if (!found || path.status != NavMeshPathStatus::Complete) ++notComplete;
    corners += path.corners.size();
  }
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p95_us"] = Percentile(micros, 0.95);
  state.counters["max_us"] = Percentile(micros, 1.0);
  state.counters["not_complete"] = static_cast<double>(notComplete);
  state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(std::max<size_t>(micros.size(), 1));
}
BENCHMARK(BM_CityPathQuery)->ArgName("tile")->Arg(0)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

BENCHMARK_MAIN();
