// What one frame of the map costs when the game runs at 60 frames per second: the map scene
// with 50 of its traffic cars and a district beside it that brings the pieces to ~2,000
// (load "traffic"), or the same map (traffic at its least, one car) with 50 catalogue cars
// driven through the physics in the district (load "driven"). Between frames the program
// sleeps to the next 1/60 s, as the game does, so caches go cold as in play; each frame's CPU
// time is taken (the sleep is not). Goal, with the traffic: 95th percentile at most 0.5 ms.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench_report.h"
#include "driving_city.h"
#include "platform/testing/engine_harness.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "city/traffic/traffic_car.h"
#include "platform/storage/preferences.h"

namespace cc {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kGoalP95Micros = 500;

constexpr int kCars = 50;

void BM_PacedMapFrame(benchmark::State& state) {
  const bool driven = state.range(0) == 1;
  EngineHarness harness;
  harness.engine().setConsoleLog(false);
  PlayerPrefs::SetInt("TrfkCount", driven ? 1 : kCars);
  RegisterGameScenes(harness.engine());
  RegisterGameCars();
  harness.LoadScene(scene_names::kMap);
  harness.Step(kFrame);
  // 650 m with roads every 50 m: 1,405 pieces, beside the map's own city.
  CityLayout layout = bench::DenseCity();
  layout.size = 650;
  const Vector3 offset{0, 0, 1200};
  BuildCityLayout(layout)->transform().setPosition(offset);
  bench::DrivingCars traffic;
  if (driven) traffic.Spawn(layout, offset, kCars);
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
  state.counters["traffic_cars"] = static_cast<double>(FindObjectsOfType<TrafficCar>().size());
  state.counters["driven_cars"] = static_cast<double>(traffic.cars.size());
  state.counters["mean_kmh_driven"] = traffic.MeanKmh();
  state.counters["static_colliders"] = PhysicsWorld::Get().stats().staticColliders;
  const std::string load = driven ? "driven" : "traffic";
  bench::Keep(load + " median", bench::Percentile(micros, 0.5));
  bench::Keep(load + " p95", p95);
}
BENCHMARK(BM_PacedMapFrame)->ArgName("driven")->Arg(0)->Arg(1)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  return cc::bench::RunAndReport(argc, argv, [] {
    using cc::bench::MedianOf;
    const double p95 = MedianOf("traffic p95");
    char summary[240];
    std::snprintf(summary, sizeof summary,
                  "paced map frame: 50 traffic cars median %.0f us, p95 %.0f us (goal p95 <= 500 us); "
                  "50 driven cars median %.0f us, p95 %.0f us",
                  MedianOf("traffic median"), p95, MedianOf("driven median"), MedianOf("driven p95"));
    return cc::bench::Closing{summary, p95 / cc::kGoalP95Micros, 1.0};
  });
}
