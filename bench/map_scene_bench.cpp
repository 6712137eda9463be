// Opening the map: building the 400 m city's objects, its navigation mesh from the road pieces
// and placing the player's car, with the catalogue's cars already in the kit (as at start-up).

#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace cc

BENCHMARK_MAIN();
