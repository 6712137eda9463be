// What one frame of the map costs when the game runs at 60 frames per second: the map scene,
// a city of ~2,100 pieces beside it and 50 catalogue cars driving there. Between frames the
// program sleeps to the next 1/60 s, as the game does, so caches go cold as in play; each
// frame's CPU time is taken (the sleep is not). Goal: 95th percentile at most 0.5 ms.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench_report.h"
#include "driving_city.h"
#include "platform/testing/engine_harness.h"
#include "scenes/game_cars.h"
#include "scenes/game_scenes.h"
#include "scenes/scene_names.h"

namespace cc {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kGoalP95Micros = 500;

void BM_PacedMapFrameFiftyCars(benchmark::State& state) {
  EngineHarness harness;
  harness.engine().setConsoleLog(false);
  RegisterGameScenes(harness.engine());
  RegisterGameCars();
  harness.LoadScene(scene_names::kMap);
  harness.Step(kFrame);
  const CityLayout layout = bench::DenseCity();
  const Vector3 offset{0, 0, 1000};  // beside the map's own city
  BuildCityLayout(layout)->transform().setPosition(offset);
  bench::DrivingCars traffic;
  traffic.Spawn(layout, offset, 50);
  harness.StepFrames(180, kFrame);  // settle and get going

  std::vector<double> micros;
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kFrame));
  auto next = std::chrono::steady_clock::now();
  int frames = 0;
  for (auto _ : state) {
    next += period;
    std::this_thread::sleep_until(next);
    const double start = bench::ThreadCpuMicros();
    harness.Step(kFrame);
    const double spent = bench::ThreadCpuMicros() - start;
    state.SetIterationTime(spent / 1e6);
    micros.push_back(spent);
    if (++frames % 120 == 0) traffic.ReturnStrays();
    if (std::chrono::steady_clock::now() > next + period) next = std::chrono::steady_clock::now();  // fell behind
  }
  const double p95 = bench::Percentile(micros, 0.95);
  state.counters["median_us"] = bench::Percentile(micros, 0.5);
  state.counters["p95_us"] = p95;
  state.counters["cars"] = static_cast<double>(traffic.cars.size());
  state.counters["mean_kmh"] = traffic.MeanKmh();
  state.counters["static_colliders"] = PhysicsWorld::Get().stats().staticColliders;
  bench::Keep("median", bench::Percentile(micros, 0.5));
  bench::Keep("p95", p95);
}
BENCHMARK(BM_PacedMapFrameFiftyCars)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  return cc::bench::RunAndReport(argc, argv, [] {
    const double p95 = cc::bench::MedianOf("p95");
    return cc::bench::Closing{"paced map frame, 50 cars: median " + std::to_string(cc::bench::MedianOf("median")) +
                                  " us, p95 " + std::to_string(p95) + " us (goal p95 <= 500 us)",
                              p95 / cc::kGoalP95Micros, 1.0};
  });
}
