// Route line cost in grid cities: one path query between far-apart road points (the courier
// line redraws every 0.22 s), timed in turn with the library's plain search (nearest polygons,
// A* over polygons, straightened corridor) between the same points on the very same mesh, which
// is the closing ratio's reference at 4 km; and building the 1 km city's mesh once.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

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

// At 4 km the landed main's route p95 was 0.20 of the library's plain search on the same mesh
// (448 against 2,203 us on a loaded machine), 252 us where the target was set: 100 us there is
// this ratio.
constexpr double kGoalRatio = 0.08;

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

// 512 trips between road points at least 0.6 of the city's size apart, the same every run.
std::vector<std::pair<Vector3, Vector3>> FarTrips(const GridCity& city) {
  std::mt19937 rng(20240611);
  std::vector<std::pair<Vector3, Vector3>> trips;
  while (trips.size() < 512) {
    const Vector3 a = city.RandomRoadPoint(rng), b = city.RandomRoadPoint(rng);
    if (Vector3::Distance(a, b) >= 0.6f * city.size) trips.emplace_back(a, b);
  }
  return trips;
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
  const std::vector<std::pair<Vector3, Vector3>> trips = FarTrips(city);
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
}
BENCHMARK(BM_CityPathQuery)
    ->ArgNames({"city", "edge", "tile"})  // edge 0 and tile -1: the game's settings
    ->ArgsProduct({{1000, 2000}, {0, 12, 50, 100}, {-1}})
    ->ArgsProduct({{1000, 2000}, {100}, {0, 128, 512}})
    ->Iterations(3000)  // one run per repetition, so each kept figure is a whole repetition
    ->Unit(benchmark::kMicrosecond);

// The library's plain route search on `mesh`, as a game without its own search would run it.
class BareDetourRoute {
 public:
  explicit BareDetourRoute(const NavMesh& mesh) : query_(dtAllocNavMeshQuery()) {
    ok_ = query_ != nullptr && dtStatusSucceed(query_->init(mesh.detourMesh(), 65535));
  }
  ~BareDetourRoute() { dtFreeNavMeshQuery(query_); }
  BareDetourRoute(const BareDetourRoute&) = delete;
  BareDetourRoute& operator=(const BareDetourRoute&) = delete;

  bool ok() const { return ok_; }

  // Corners of the route, or 0 when no complete route was found.
  int Find(Vector3 from, Vector3 to) {
    const float extents[3] = {NavMesh::kPathSnapHorizontal, NavMesh::kPathSnapVertical, NavMesh::kPathSnapHorizontal};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(query_->findNearestPoly(a, extents, &filter_, &startRef, start)) || !startRef) return 0;
    if (dtStatusFailed(query_->findNearestPoly(b, extents, &filter_, &endRef, end)) || !endRef) return 0;
    int polygons = 0;
    const dtStatus found = query_->findPath(startRef, endRef, start, end, &filter_, corridor_.data(), &polygons,
                                            static_cast<int>(corridor_.size()));
    if (dtStatusFailed(found) || dtStatusDetail(found, DT_PARTIAL_RESULT) || polygons == 0) return 0;
    int corners = 0;
    query_->findStraightPath(start, end, corridor_.data(), polygons, straight_.data(), nullptr, nullptr, &corners,
                             static_cast<int>(straight_.size() / 3));
    return corners;
  }

 private:
  dtNavMeshQuery* query_;
  dtQueryFilter filter_;
  bool ok_ = false;
  std::vector<dtPolyRef> corridor_ = std::vector<dtPolyRef>(NavMesh::kMaxPathPolygons);
  std::vector<float> straight_ = std::vector<float>((NavMesh::kMaxPathPolygons + 2) * 3);
};

// The game's route query and the library's plain search between the same far-apart points, in
// turn, with the game's mesh settings.
void BM_CityPathAgainstBareDetour(benchmark::State& state) {
  const int citySize = static_cast<int>(state.range(0));
  auto mesh = CityMeshWithEdge(citySize, 0, -1);
  if (!mesh) {
    state.SkipWithError("city navigation mesh did not build");
    return;
  }
  BareDetourRoute bare(*mesh);
  if (!bare.ok()) {
    state.SkipWithError("the library's query did not start");
    return;
  }
  const GridCity city = MakeGridCity(static_cast<float>(citySize));
  const std::vector<std::pair<Vector3, Vector3>> trips = FarTrips(city);
  NavMeshPath path;
  std::vector<double> gameMicros, bareMicros;
  std::size_t next = 0, gameMissed = 0, bareMissed = 0;
  auto timeGame = [&](const std::pair<Vector3, Vector3>& trip) {
    const auto start = std::chrono::steady_clock::now();
    const bool found = mesh->CalculatePath(trip.first, trip.second, path);
    gameMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (!found || path.status != NavMeshPathStatus::Complete) ++gameMissed;
  };
  auto timeBare = [&](const std::pair<Vector3, Vector3>& trip) {
    const auto start = std::chrono::steady_clock::now();
    const int corners = bare.Find(trip.first, trip.second);
    bareMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (corners == 0) ++bareMissed;
  };
  for (auto _ : state) {
    const auto& trip = trips[next % trips.size()];
    if (next++ % 2 == 0) {
      timeGame(trip);
      timeBare(trip);
    } else {
      timeBare(trip);
      timeGame(trip);
    }
  }
  const double gameP95 = bench::Percentile(gameMicros, 0.95), bareP95 = bench::Percentile(bareMicros, 0.95);
  state.counters["p95_us"] = gameP95;
  state.counters["bare_p95_us"] = bareP95;
  state.counters["not_complete"] = static_cast<double>(gameMissed);
  state.counters["bare_not_complete"] = static_cast<double>(bareMissed);
  if (gameMissed > 0) {
    state.SkipWithError("a route between road points was not complete");
    return;
  }
  const std::string km = std::to_string(citySize / 1000) + "km";
  bench::Keep("game_p95_" + km, gameP95);
  bench::Keep("bare_p95_" + km, bareP95);
}
BENCHMARK(BM_CityPathAgainstBareDetour)->ArgName("city")->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  return cc::bench::RunAndReport(argc, argv, [] {
    using cc::bench::MedianOf;
    char summary[320], absolute[200];
    std::snprintf(summary, sizeof summary,
                  "route query p95 with the game's settings against the library's plain search on the same mesh: "
                  "1 km %.1f vs %.1f us, 2 km %.1f vs %.1f us, 4 km %.1f vs %.1f us",
                  MedianOf("game_p95_1km"), MedianOf("bare_p95_1km"), MedianOf("game_p95_2km"), MedianOf("bare_p95_2km"),
                  MedianOf("game_p95_4km"), MedianOf("bare_p95_4km"));
    std::snprintf(absolute, sizeof absolute, "4 km p95 %.1f us (target <= 100 us); 1 km %.1f us (<= 100), 2 km %.1f us (<= 220)",
                  MedianOf("game_p95_4km"), MedianOf("game_p95_1km"), MedianOf("game_p95_2km"));
    return cc::bench::Closing{summary, MedianOf("game_p95_4km") / MedianOf("bare_p95_4km"), cc::kGoalRatio, absolute};
  });
}
