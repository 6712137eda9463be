// One frame over a scene of 10,000 and of 100,000 objects, each with an updating component that
// also keeps one timed step waiting, reported as time per component update and timed in turn
// with a bare loop of virtual calls doing the same work over as many objects (the closing ratio
// at 100,000 objects; the absolute goal, at most 8 ns per update, is printed beside); and a frame
// over 10,000 objects whose components mostly have no per-frame hook (one object in ten
// updates), reported per component, which shows what the engine pays for components it has
// nothing to call on; and a frame over 10,000 updating objects of which nine in ten have been
// hidden (culled pieces, car templates), reported per object in the scene.
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_report.h"
#include "platform/testing/engine_harness.h"

namespace {

constexpr int kObjects = 10'000;
constexpr double kGoalNsPerUpdate = 8;
// At 100,000 objects the bare loop took 6.1 ns per call on the machine the goal was set on, the
// engine 18.3 ns (ratio 3.0); the target of 8 ns per update there is this ratio.
constexpr double kGoalRatio = 1.3;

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

// What the engine's frame is measured against: each object's per-frame call as a bare virtual
// call, the objects made one by one on the heap as the engine makes its components.
class BareUpdater {
 public:
  virtual ~BareUpdater() = default;
  virtual void Update(float dt) = 0;
};
class BareSpinner final : public BareUpdater {
 public:
  float angle = 0;
  void Update(float dt) override { angle += dt * 90.0f; }
};

void BM_FrameAgainstBareLoop(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  cc::EngineHarness harness;
  std::vector<std::unique_ptr<BareUpdater>> bare;
  bare.reserve(static_cast<std::size_t>(objects));
  for (int i = 0; i < objects; ++i) {
    cc::GameObject::Create("Spinner")->AddComponent<Spinner>();
    bare.push_back(std::make_unique<BareSpinner>());
  }
  harness.Step();  // Start and the first wait
  const float dt = 1.0f / 60;
  std::pair<std::vector<double>, std::vector<double>> samples;
  for (auto _ : state) {
    // one round per iteration, so the two are timed in turn throughout
    auto round = cc::bench::InTurn(1, [&] { harness.Step(dt); }, [&] {
      for (auto& updater : bare) updater->Update(dt);
      benchmark::ClobberMemory();
    });
    samples.first.push_back(round.first[0]);
    samples.second.push_back(round.second[0]);
  }
  const double engineNs = cc::bench::Percentile(samples.first, 0.5) * 1e3 / objects;
  const double bareNs = cc::bench::Percentile(samples.second, 0.5) * 1e3 / objects;
  state.counters["engine_ns_per_update"] = engineNs;
  state.counters["bare_ns_per_call"] = bareNs;
  const std::string n = std::to_string(objects);
  cc::bench::Keep("engine" + n, engineNs);
  cc::bench::Keep("bare" + n, bareNs);
}
BENCHMARK(BM_FrameAgainstBareLoop)->ArgName("objects")->Arg(10'000)->Arg(100'000)->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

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
  return cc::bench::RunAndReport(argc, argv, [] {
    using cc::bench::MedianOf;
    char summary[400], absolute[160];
    std::snprintf(summary, sizeof summary,
                  "engine frame against a bare loop of virtual calls: 10,000 objects %.2f ns vs %.2f ns per update, "
                  "100,000 objects %.2f ns vs %.2f ns; mostly hookless: %.2f ns per component; nine in ten hidden: "
                  "%.2f ns per object",
                  MedianOf("engine10000"), MedianOf("bare10000"), MedianOf("engine100000"), MedianOf("bare100000"),
                  MedianOf("ns_per_component"), MedianOf("ns_per_object_mostly_inactive"));
    std::snprintf(absolute, sizeof absolute, "100,000 objects %.2f ns per update (target <= %.0f ns)",
                  MedianOf("engine100000"), kGoalNsPerUpdate);
    return cc::bench::Closing{summary, MedianOf("engine100000") / MedianOf("bare100000"), kGoalRatio, absolute};
  });
}
