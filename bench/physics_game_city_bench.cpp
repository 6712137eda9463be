// Physics of the city as the game builds it (a box collider per road, pavement and building,
// ~2,100 pieces) with 50 and 200 catalogue cars driving: one frame of exactly one fixed step,
// so the car controllers' step and the physics step. Goal: 200 cars at most 1 ms per step.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_report.h"
#include "driving_city.h"
#include "platform/testing/engine_harness.h"
#include "scenes/game_cars.h"

namespace cc {
namespace {

constexpr double kStep = 0.02;
constexpr double kGoalMicros = 1000;

void BM_FixedStepGameCity(benchmark::State& state) {
  EngineHarness harness;
  harness.engine().setConsoleLog(false);
  RegisterGameCars();
  const CityLayout layout = bench::DenseCity();
  BuildCityLayout(layout);
  bench::DrivingCars traffic;
  traffic.Spawn(layout, {}, static_cast<int>(state.range(0)));
  harness.StepFrames(150, kStep);
  const auto readsBefore = PhysicsWorld::Get().stats().poseReads;
  const auto checksBefore = PhysicsWorld::Get().stats().staticChecks;
  int steps = 0;
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    harness.Step(kStep);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (++steps % 100 == 0) traffic.ReturnStrays();
  }
  const double median = bench::Percentile(micros, 0.5);
  state.counters["median_us"] = median;
  bench::Keep(std::to_string(state.range(0)), median);
  state.counters["mean_kmh"] = traffic.MeanKmh();
  state.counters["static_colliders"] = PhysicsWorld::Get().stats().staticColliders;
  state.counters["static_reads_while_driving"] = static_cast<double>(PhysicsWorld::Get().stats().poseReads - readsBefore);
  state.counters["static_checks_while_driving"] =
      static_cast<double>(PhysicsWorld::Get().stats().staticChecks - checksBefore);
}
// Fixed iterations: one run per repetition, so each kept figure is a whole repetition.
BENCHMARK(BM_FixedStepGameCity)->ArgName("cars")->Arg(50)->Arg(200)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double fifty = cc::bench::MedianOf("50"), twoHundred = cc::bench::MedianOf("200");
  std::printf("fixed step on the game's city: median step with 50 cars %.1f us, 200 cars %.1f us (goal 200 cars <= 1000 us)\n",
              fifty, twoHundred);
  std::printf("ratio=%.3f goal=1.000\n", twoHundred / cc::kGoalMicros);
  return 0;
}
