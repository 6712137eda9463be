// Physics of the city as the game builds it (a box collider per road, pavement and building,
// ~2,100 pieces) with 50 and 200 catalogue cars driving. Each timed frame runs exactly one fixed
// step; two figures are kept per frame:
//   - the fixed step: every component's FixedUpdate (the cars' controllers and sounds) and the
//     physics world's step, timed from the last frame-start hook to the end of the step;
//   - the whole frame: the step plus every Update and LateUpdate (wheel models, lamps, sounds).
// Both are CPU time of the main thread, so other programs on the machine weigh less on them.
// Goal: the fixed step with 200 cars at most 1 ms.

#include <cstdio>
#include <string>
#include <vector>

#include "bench_report.h"
#include "driving_city.h"
#include "platform/testing/engine_harness.h"
#include "scenes/common/game_cars.h"

namespace cc {
namespace {

constexpr double kStep = 0.02;
constexpr double kGoalMicros = 1000;

// Made after the game's systems and the physics world, so it runs last in each pass: its
// frame-start hook marks the moment the fixed steps begin and its fixed-step hook the moment the
// physics world has finished its step.
class FixedStepTimer final : public EngineSystem {
 public:
  void OnFrameStart() override { start_ = bench::ThreadCpuMicros(); }
  void OnFixedStep(float) override {
    micros += bench::ThreadCpuMicros() - start_;
    ++steps;
  }
  double micros = 0;
  int steps = 0;

 private:
  double start_ = 0;
};

void BM_FixedStepGameCity(benchmark::State& state) {
  EngineHarness harness;
  harness.engine().setConsoleLog(false);
  RegisterGameCars();
  const CityLayout layout = bench::DenseCity();
  BuildCityLayout(layout);
  bench::DrivingCars traffic;
  traffic.Spawn(layout, {}, static_cast<int>(state.range(0)));
  PhysicsWorld::Get();  // made before the timer, so the timer's hooks run after the world's
  FixedStepTimer& timer = harness.engine().System<FixedStepTimer>();
  harness.StepFrames(150, kStep);
  const auto readsBefore = PhysicsWorld::Get().stats().poseReads;
  const auto checksBefore = PhysicsWorld::Get().stats().staticChecks;
  int frames = 0;
  std::vector<double> frameMicros, stepMicros;
  for (auto _ : state) {
    timer.micros = 0;
    timer.steps = 0;
    const double start = bench::ThreadCpuMicros();
    harness.Step(kStep);
    frameMicros.push_back(bench::ThreadCpuMicros() - start);
    if (timer.steps != 1) state.SkipWithError("a timed frame did not run exactly one fixed step");
    stepMicros.push_back(timer.micros);
    if (++frames % 100 == 0) traffic.ReturnStrays();
  }
  const double step = bench::Percentile(stepMicros, 0.5), frame = bench::Percentile(frameMicros, 0.5);
  state.counters["step_median_us"] = step;
  state.counters["frame_median_us"] = frame;
  bench::Keep("step" + std::to_string(state.range(0)), step);
  bench::Keep("frame" + std::to_string(state.range(0)), frame);
  // The load each car brings: components on its object and below.
  state.counters["components_per_car"] =
      static_cast<double>(traffic.cars.front()->gameObject().GetComponentsInChildren<Component>(true).size());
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
  return cc::bench::RunAndReport(argc, argv, [] {
    using cc::bench::MedianOf;
    char summary[320];
    std::snprintf(summary, sizeof summary,
                  "physics on the game's city, median of each run: fixed step (FixedUpdate + physics step) with 50 cars "
                  "%.1f us, 200 cars %.1f us (goal 200 cars <= %.0f us); whole frame with 50 cars %.1f us, 200 cars %.1f us",
                  MedianOf("step50"), MedianOf("step200"), cc::kGoalMicros, MedianOf("frame50"), MedianOf("frame200"));
    return cc::bench::Closing{summary, MedianOf("step200") / cc::kGoalMicros, 1.0};
  });
}
