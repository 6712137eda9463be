// What one frame of the map costs when the game runs at 60 frames per second: the map scene
// with 50 or 100 (the setting's most) of its traffic cars and a district beside it that brings
// the pieces to ~2,000 (loads "traffic"), or the same map (traffic at its least, one car) with
// 50 catalogue cars driven through the physics in the district (load "driven"). Between frames
// the program sleeps to the next 1/60 s, as the game does, so caches go cold as in play; each
// frame's CPU time is taken (the sleep is not). In the same slot, in turn with the frame, a bare
// loop makes one virtual call on as many objects as the scene's components, fresh from the same
// sleep: the reference of the closing ratio (100 traffic cars, 95th percentile). Absolute target,
// printed beside: with 100 traffic cars the 95th percentile at most 250 us.

#include <chrono>
#include <memory>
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
constexpr double kGoalP95Micros = 250;
// The landed main's ratio with 100 traffic cars (419 against 53 us on a loaded machine); its p95
// was 486 us where the target was set, so 250 us there is this ratio.
constexpr double kLandedRatio = 7.9;
constexpr double kLandedP95Micros = 486;
constexpr double kGoalRatio = kLandedRatio * kGoalP95Micros / kLandedP95Micros;

constexpr int kCars = 50;

// The reference's objects: one virtual call each, made one by one on the heap.
class BareUpdater {
 public:
  virtual ~BareUpdater() = default;
  virtual void Update(float dt) { value += dt; }
  float value = 0;
};

void BM_PacedMapFrame(benchmark::State& state) {
  const bool driven = state.range(0) == 1;
  const int trafficCars = static_cast<int>(state.range(1));
  EngineHarness harness;
  harness.engine().setConsoleLog(false);
  PlayerPrefs::SetInt("TrfkCount", driven ? 1 : trafficCars);
  RegisterGameScenes(harness.engine());
  RegisterGameCars();
  harness.LoadScene(scene_names::kMap);
  harness.Step(kFrame);
  // 650 m with roads every 50 m: 1,405 pieces, beside the map's own city.
  CityLayout layout = bench::DenseCity();
  layout.size = 650;
  const Vector3 offset{0, 0, 1200};
  BuildCityLayout(layout).root->transform().setPosition(offset);
  bench::DrivingCars traffic;
  if (driven) traffic.Spawn(layout, offset, kCars);
  harness.StepFrames(180, kFrame);  // settle and get going

  std::vector<std::unique_ptr<BareUpdater>> bare;
  for (std::size_t i = 0, n = FindObjectsOfType<Component>(true).size(); i < n; ++i)
    bare.push_back(std::make_unique<BareUpdater>());
  std::vector<double> micros, bareMicros;
  auto frame = [&] {
    const double start = bench::ThreadCpuMicros();
    harness.Step(kFrame);
    const double spent = bench::ThreadCpuMicros() - start;
    state.SetIterationTime(spent / 1e6);
    micros.push_back(spent);
  };
  auto bareFrame = [&] {
    const double start = bench::ThreadCpuMicros();
    for (auto& updater : bare) updater->Update(static_cast<float>(kFrame));
    benchmark::ClobberMemory();
    bareMicros.push_back(bench::ThreadCpuMicros() - start);
  };
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kFrame));
  auto next = std::chrono::steady_clock::now();
  int frames = 0;
  for (auto _ : state) {
    next += period;
    std::this_thread::sleep_until(next);
    if (frames % 2 == 0) {
      frame();
      bareFrame();
    } else {
      bareFrame();
      frame();
    }
    if (++frames % 120 == 0) traffic.ReturnStrays();
    if (std::chrono::steady_clock::now() > next + period) next = std::chrono::steady_clock::now();  // fell behind
  }
  const double p95 = bench::Percentile(micros, 0.95), bareP95 = bench::Percentile(bareMicros, 0.95);
  state.counters["median_us"] = bench::Percentile(micros, 0.5);
  state.counters["p95_us"] = p95;
  state.counters["bare_p95_us"] = bareP95;
  state.counters["bare_objects"] = static_cast<double>(bare.size());
  state.counters["traffic_cars"] = static_cast<double>(FindObjectsOfType<TrafficCar>().size());
  state.counters["driven_cars"] = static_cast<double>(traffic.cars.size());
  state.counters["mean_kmh_driven"] = traffic.MeanKmh();
  state.counters["static_colliders"] = PhysicsWorld::Get().stats().staticColliders;
  const std::string load = driven ? "driven" : "traffic" + std::to_string(trafficCars);
  bench::Keep(load + " median", bench::Percentile(micros, 0.5));
  bench::Keep(load + " p95", p95);
  bench::Keep(load + " bare p95", bareP95);
}
BENCHMARK(BM_PacedMapFrame)->ArgNames({"driven", "traffic"})->Args({0, 50})->Args({0, 100})->Args({1, 1})
    ->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  return cc::bench::RunAndReport(argc, argv, [] {
    using cc::bench::MedianOf;
    const double p95 = MedianOf("traffic100 p95"), bare = MedianOf("traffic100 bare p95");
    char summary[360], absolute[120];
    std::snprintf(summary, sizeof summary,
                  "paced map frame against a bare loop over as many objects: 50 traffic cars median %.0f us, p95 %.0f us "
                  "(bare %.0f us); 100 traffic cars median %.0f us, p95 %.0f us (bare %.0f us); 50 driven cars median "
                  "%.0f us, p95 %.0f us",
                  MedianOf("traffic50 median"), MedianOf("traffic50 p95"), MedianOf("traffic50 bare p95"),
                  MedianOf("traffic100 median"), p95, bare, MedianOf("driven median"), MedianOf("driven p95"));
    std::snprintf(absolute, sizeof absolute, "100 traffic cars p95 %.0f us (target <= %.0f us)", p95,
                  cc::kGoalP95Micros);
    return cc::bench::Closing{summary, p95 / bare, cc::kGoalRatio, absolute};
  });
}
