// Physics of the city as the game builds it (a box collider per road, pavement and building,
// ~2,100 pieces) with 50, 200 and 400 catalogue cars driving, each on a spot of its own. Each
// timed frame runs exactly one fixed step, and is timed in turn with one step of a bare Bullet
// world holding the same bodies and the same cars as Bullet's raycast vehicles (the reference of
// the closing ratio, at 400 cars). Figures kept per frame:
//   - the fixed step: every component's FixedUpdate (the cars' controllers and sounds) and the
//     physics world's step, timed from the last frame-start hook to the end of the step;
//   - the whole frame: the step plus every Update and LateUpdate (wheel models, lamps, sounds).
//   - the bare Bullet step of the same load.
// All are CPU time of the main thread, so other programs on the machine weigh less on them.
// Absolute target, printed beside the ratio: the fixed step with 400 cars at most 1 ms.

#include <cstdio>
#include <string>
#include <vector>

#include "bare_bullet_world.h"
#include "bench_report.h"
#include "driving_city.h"
#include "platform/testing/engine_harness.h"
#include "scenes/common/game_cars.h"

namespace cc {
namespace {

constexpr double kStep = 0.02;
constexpr double kGoalMicros = 1000;
// The landed main's ratio at 400 cars was 0.53 (2.5 ms against a bare 4.7 ms on a loaded
// machine); its 400-car step took about 1.9 ms where the target was set, so 1 ms there is this
// ratio. The bare world is slower than the game's: it lacks the game's ground grid and rays.
constexpr double kGoalRatio = 0.28;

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
  bench::BareBulletWorld bare(traffic.cars);
  for (int i = 0; i < 50; ++i) bare.Step(static_cast<float>(kStep));  // settle as the game's cars did
  int frames = 0;
  std::vector<double> frameMicros, stepMicros, bareMicros;
  auto gameFrame = [&] {
    timer.micros = 0;
    timer.steps = 0;
    const double start = bench::ThreadCpuMicros();
    harness.Step(kStep);
    frameMicros.push_back(bench::ThreadCpuMicros() - start);
    if (timer.steps != 1) state.SkipWithError("a timed frame did not run exactly one fixed step");
    stepMicros.push_back(timer.micros);
    if (++frames % 100 == 0) traffic.ReturnStrays();
  };
  auto bareStep = [&] {
    const double start = bench::ThreadCpuMicros();
    bare.Step(static_cast<float>(kStep));
    bareMicros.push_back(bench::ThreadCpuMicros() - start);
  };
  for (auto _ : state) {
    if (frames % 2 == 0) {
      gameFrame();
      bareStep();
    } else {
      bareStep();
      gameFrame();
    }
  }
  const double step = bench::Percentile(stepMicros, 0.5), frame = bench::Percentile(frameMicros, 0.5);
  const double bareStepMicros = bench::Percentile(bareMicros, 0.5);
  state.counters["step_median_us"] = step;
  state.counters["frame_median_us"] = frame;
  state.counters["bare_step_median_us"] = bareStepMicros;
  state.counters["bare_vehicles"] = bare.vehicleCount();
  if (bare.vehicleCount() != static_cast<int>(traffic.cars.size()) ||
      traffic.cars.size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("not every car found a spot of its own in both worlds");
    return;
  }
  if (state.error_occurred()) return;  // a figure from a broken run is never kept
  bench::Keep("step" + std::to_string(state.range(0)), step);
  bench::Keep("frame" + std::to_string(state.range(0)), frame);
  bench::Keep("bare" + std::to_string(state.range(0)), bareStepMicros);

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
BENCHMARK(BM_FixedStepGameCity)->ArgName("cars")->Arg(50)->Arg(200)->Arg(400)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  return cc::bench::RunAndReport(argc, argv, [] {
    using cc::bench::MedianOf;
    char summary[400], absolute[120];
    std::snprintf(summary, sizeof summary,
                  "physics on the game's city, median of each run, fixed step (FixedUpdate + physics step) against a "
                  "bare Bullet step of the same bodies: 50 cars %.1f vs %.1f us, 200 cars %.1f vs %.1f us, 400 cars "
                  "%.1f vs %.1f us; whole frame with 50 cars %.1f us, 200 cars %.1f us, 400 cars %.1f us",
                  MedianOf("step50"), MedianOf("bare50"), MedianOf("step200"), MedianOf("bare200"), MedianOf("step400"),
                  MedianOf("bare400"), MedianOf("frame50"), MedianOf("frame200"), MedianOf("frame400"));
    std::snprintf(absolute, sizeof absolute, "fixed step with 400 cars %.1f us (target <= %.0f us)",
                  MedianOf("step400"), cc::kGoalMicros);
    return cc::bench::Closing{summary, MedianOf("step400") / MedianOf("bare400"), cc::kGoalRatio, absolute};
  });
}
