// One frame of the headless map as the courier plays it: 50 traffic cars driving the city, the
// player's car fitted with its volumes, an accepted order with the route line redrawn along the
// navigation mesh every 0.22 s, and the HUD; and one route redraw on its own.

#include <benchmark/benchmark.h>

#include "courier/courier_wander.h"
#include "courier/money_adder.h"
#include "platform/core/engine.h"
#include "platform/render/line_renderer.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/vehicle_kit.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "city/traffic/traffic_car.h"

namespace cc {
namespace {

constexpr int kTrafficCars = 50;

// The map with its order taken, after the HUD set-up and the first offer.
CourierWander* OpenMapWithAnOrder(EngineHarness& harness) {
  harness.engine().setConsoleLog(false);
  PlayerPrefs::SetInt("TrfkCount", kTrafficCars);
  RegisterGameScenes(harness.engine());
  RegisterGameCars();
  harness.LoadScene(scene_names::kMap);
  harness.StepSeconds(6);
  CourierWander* cycle = FindObjectOfType<CourierWander>();
  if (cycle == nullptr) return nullptr;
  cycle->minDistance = 300;  // a route across several blocks
  FindObjectOfType<MoneyAdder>()->OnAcceptPressed();
  return cycle->orderAccepted ? cycle : nullptr;
}

void BM_CourierMapFrame(benchmark::State& state) {
  EngineHarness harness;
  CourierWander* cycle = OpenMapWithAnOrder(harness);
  if (cycle == nullptr) {
    state.SkipWithError("no order under way");
    return;
  }
  for (auto _ : state) harness.Step(EngineHarness::kFrame);
  state.counters["trafficCars"] = static_cast<double>(FindObjectsOfType<TrafficCar>().size());
  state.counters["routePoints"] = cycle->lineRenderer->positionCount();
  state.counters["orderUnderWay"] = cycle->orderAccepted ? 1 : 0;
}
BENCHMARK(BM_CourierMapFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_RouteRedraw(benchmark::State& state) {
  EngineHarness harness;
  CourierWander* cycle = OpenMapWithAnOrder(harness);
  if (cycle == nullptr) {
    state.SkipWithError("no order under way");
    return;
  }
  for (auto _ : state) cycle->RecalculateAndDrawPath();
  state.counters["routePoints"] = cycle->lineRenderer->positionCount();
}
BENCHMARK(BM_RouteRedraw)->Unit(benchmark::kMicrosecond);

// The traffic's own share: every traffic car's Update for one frame.
void BM_TrafficUpdate(benchmark::State& state) {
  EngineHarness harness;
  if (OpenMapWithAnOrder(harness) == nullptr) {
    state.SkipWithError("no order under way");
    return;
  }
  const std::vector<TrafficCar*> cars = FindObjectsOfType<TrafficCar>();
  for (auto _ : state)
    for (TrafficCar* car : cars) car->Update();
}
BENCHMARK(BM_TrafficUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

BENCHMARK_MAIN();
