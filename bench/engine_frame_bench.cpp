// One frame over a scene of 10,000 objects, each with an updating component that also keeps one
// timed step waiting. Reported as time per component update (goal: at most 50 ns).
#include <benchmark/benchmark.h>

#include "platform/testing/engine_harness.h"

namespace {

class Spinner final : public cc::Component {
 public:
  float angle = 0;
  void Start() override { StartCoroutine(Idle()); }
  void Update() override { angle += cc::Time::deltaTime() * 90.0f; }

 private:
  cc::Routine Idle() { co_await cc::WaitForSeconds(1e9); }
};

void BM_FrameOverTenThousandObjects(benchmark::State& state) {
  constexpr int kObjects = 10'000;
  cc::EngineHarness harness;
  for (int i = 0; i < kObjects; ++i) cc::GameObject::Create("Spinner")->AddComponent<Spinner>();
  harness.Step();  // Start and the first wait
  for (auto _ : state) harness.Step();
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["ns_per_update"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kObjects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverTenThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
