// Opening the map: building the 400 m city's objects, its navigation mesh from the road pieces
// and placing the player's car, with the catalogue's cars already in the kit (as at start-up).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/testing/engine_harness.h"
#include "platform/navigation/navmesh_system.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

void BM_OpenMap(benchmark::State& state) {
  EngineHarness harness;
  harness.engine().setConsoleLog(false);
  RegisterGameScenes(harness.engine());
  RegisterGameCars();
  for (auto _ : state) {
    harness.LoadScene(scene_names::kMap);
    harness.Step(0.02);  // the car is placed as the map starts
    benchmark::DoNotOptimize(NavMeshSystem::Get().mesh());
  }
  state.counters["navmeshPolygons"] =
      NavMeshSystem::Get().mesh() != nullptr ? NavMeshSystem::Get().mesh()->PolygonCount() : 0;
}
BENCHMARK(BM_OpenMap)->Unit(benchmark::kMillisecond);

// The same with a data folder holding the navigation mesh of an earlier start: read back, not built.
void BM_OpenMapWithStoredNavMesh(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("city-courier-map-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    EngineOptions options = EngineHarness::DefaultOptions();
    options.dataDirectory = dir;
    EngineHarness harness(options);
    harness.engine().setConsoleLog(false);
    RegisterGameScenes(harness.engine());
    RegisterGameCars();
    harness.LoadScene(scene_names::kMap);  // the first start builds and stores it
    for (auto _ : state) {
      harness.LoadScene(scene_names::kMap);
      harness.Step(0.02);
      benchmark::DoNotOptimize(NavMeshSystem::Get().mesh());
    }
    state.counters["navmeshBuilds"] = NavMeshSystem::Get().buildCount();
    state.counters["navmeshReads"] = NavMeshSystem::Get().cacheLoadCount();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenMapWithStoredNavMesh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc

BENCHMARK_MAIN();
