// One frame over a scene of 10,000 objects, each with an updating component that also keeps one
// timed step waiting, reported as time per component update (goal: at most 8 ns); and a frame
// over 10,000 objects whose components mostly have no per-frame hook (one object in ten
// updates), reported per component, which shows what the engine pays for components it has
// nothing to call on; and a frame over 10,000 updating objects of which nine in ten have been
// hidden (culled pieces, car templates), reported per object in the scene.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_report.h"
#include "platform/testing/engine_harness.h"

namespace {

constexpr int kObjects = 10'000;
constexpr double kGoalNsPerUpdate = 8;

class Spinner final : public cc::Component {
 public:
  float angle = 0;
  void Start() override { StartCoroutine(Idle()); }
  void Update() override { angle += cc::Time::deltaTime() * 90.0f; }

 private:
  cc::Routine Idle() { co_await cc::WaitForSeconds(1e9); }
};

// Set up once, then only read by others: no per-frame hook.
class Label final : public cc::Component {
 public:
  std::string text;
  void Awake() override { text = "label"; }
};

class Marker final : public cc::Component {
 public:
  int value = 0;
};

// Time per item of one frame, also kept for the closing line.
template <class Frame>
void TimeFrames(benchmark::State& state, double perFrame, const char* figure, Frame frame) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double ns = seconds * 1e9 / (static_cast<double>(state.iterations()) * perFrame);
  state.counters[figure] = ns;
  cc::bench::Keep(figure, ns);
}

void BM_FrameOverTenThousandObjects(benchmark::State& state) {
  cc::EngineHarness harness;
  for (int i = 0; i < kObjects; ++i) cc::GameObject::Create("Spinner")->AddComponent<Spinner>();
  harness.Step();  // Start and the first wait
  TimeFrames(state, kObjects, "ns_per_update", [&] { harness.Step(); });
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameOverTenThousandObjects)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_FrameOverMostlyHooklessComponents(benchmark::State& state) {
  cc::EngineHarness harness;
  int components = 0;
  for (int i = 0; i < kObjects; ++i) {
    cc::GameObject* object = cc::GameObject::Create("Prop");
    object->AddComponent<Label>();
    object->AddComponent<Marker>();
    components += 2;
    if (i % 10 == 0) {
      object->AddComponent<Spinner>();
      ++components;
    }
  }
  harness.Step();
  TimeFrames(state, components, "ns_per_component", [&] { harness.Step(); });
  state.SetItemsProcessed(state.iterations() * components);
}
BENCHMARK(BM_FrameOverMostlyHooklessComponents)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_FrameOverMostlyInactiveObjects(benchmark::State& state) {
  cc::EngineHarness harness;
  std::vector<cc::GameObject*> objects;
  for (int i = 0; i < kObjects; ++i) {
    cc::GameObject* object = cc::GameObject::Create("Piece");
    object->AddComponent<Spinner>();
    object->AddComponent<Label>();
    objects.push_back(object);
  }
  harness.Step();  // all started once, then hidden
  for (int i = 0; i < kObjects; ++i)
    if (i % 10 != 0) objects[static_cast<std::size_t>(i)]->SetActive(false);
  harness.Step();
  TimeFrames(state, kObjects, "ns_per_object_mostly_inactive", [&] { harness.Step(); });
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameOverMostlyInactiveObjects)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double perUpdate = cc::bench::MedianOf("ns_per_update");
  std::printf(
      "10,000-object frame: %.2f ns per update (goal <= 8 ns); mostly hookless: %.2f ns per component; "
      "nine in ten hidden: %.2f ns per object\n",
      perUpdate, cc::bench::MedianOf("ns_per_component"), cc::bench::MedianOf("ns_per_object_mostly_inactive"));
  std::printf("ratio=%.3f goal=1.000\n", perUpdate / kGoalNsPerUpdate);
  return 0;
}
