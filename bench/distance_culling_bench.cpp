// Distance culling: one check over 2,000 and 20,000 map pieces (a drawn box with a collider each,
// spread over a 2 km square, the player moving so switches change), and one frame of the
// shipped map with culling on and off, timed in turn.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/testing/engine_harness.h"
#include "presentation/global_distance_culling.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

void BM_CullingCheck(benchmark::State& state) {
  EngineHarness harness;
  harness.engine().setConsoleLog(false);
  const int pieces = static_cast<int>(state.range(0));
  for (int i = 0; i < pieces; ++i) {
    GameObject* piece = GameObject::Create("Piece");
    piece->setTag("Map");
    piece->transform().setPosition({static_cast<float>((i * 7919) % 2000), 0, static_cast<float>((i * 104729) % 2000)});
    piece->AddComponent<MeshRenderer>();
    piece->AddComponent<BoxCollider>();
  }
  GameObject* player = GameObject::Create("Car");
  player->setTag("Player");
  auto* culling = GameObject::Create("Culling")->AddComponent<GlobalDistanceCulling>();
  harness.Step(0.02);
  float x = 0;
  for (auto _ : state) {
    x = x > 2000 ? 0 : x + 25;  // a car's travel in half a second at 180 km/h
    player->transform().setPosition({x, 0, 1000});
    culling->CheckDistance();
  }
  state.counters["pieces"] = pieces;
}
BENCHMARK(BM_CullingCheck)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// One map frame with the map's culling running or switched off (every piece on).
void BM_MapFrame(benchmark::State& state) {
  EngineHarness harness;
  harness.engine().setConsoleLog(false);
  RegisterGameScenes(harness.engine());
  RegisterGameCars();
  harness.LoadScene(scene_names::kMap);
  harness.StepFrames(5, 1.0 / 60);
  auto* culling = FindObjectOfType<GlobalDistanceCulling>();
  if (state.range(0) == 0 && culling != nullptr) {
    culling->gameObject().SetActive(false);
    for (const Ref<Renderer>& r : culling->renderers) r->setEnabled(true);
    for (const Ref<Collider>& c : culling->colliders) c->setEnabled(true);
  }
  for (auto _ : state) harness.Step(1.0 / 60);
  state.SetLabel(state.range(0) != 0 ? "culling on" : "culling off");
}
BENCHMARK(BM_MapFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

BENCHMARK_MAIN();
