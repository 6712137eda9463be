// Physics cost in the 1 km x 1 km grid city: one fixed step with 50 cars driving on the
// roads (static mesh colliders cut into 100 m tiles), and the same step with the city alone.

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <vector>

#include "grid_city.h"
#include "platform/vehicle/car_builder.h"
#include "platform/testing/engine_harness.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

constexpr double kStep = 0.02;  // one frame = exactly one fixed step

// The city's triangles as static mesh colliders, one per 100 m tile; the blocks between the
// roads are paved too, so a car that leaves a road still has ground under it.
void BuildCityColliders(const GridCity& city) {
  GridCity paved = city;
  const int n = city.RoadsPerAxis();
  const float h = city.roadWidth / 2;
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      const float x = static_cast<float>(i) * city.blockPitch, z = static_cast<float>(j) * city.blockPitch;
      grid_city_detail::AddFlatQuad(paved, x + h, z + h, x + city.blockPitch - h, z + city.blockPitch - h);
    }
  std::map<std::pair<int, int>, std::shared_ptr<CollisionMesh>> tiles;
  for (std::size_t t = 0; t + 2 < paved.triangles.size(); t += 3) {
    const Vector3 a = paved.vertices[paved.triangles[t]], b = paved.vertices[paved.triangles[t + 1]],
                  c = paved.vertices[paved.triangles[t + 2]];
    const Vector3 centre = (a + b + c) / 3;
    auto& tile = tiles[{static_cast<int>(centre.x / 100), static_cast<int>(centre.z / 100)}];
    if (!tile) tile = std::make_shared<CollisionMesh>();
    for (const Vector3& v : {a, b, c}) {
      tile->triangles.push_back(static_cast<int>(tile->vertices.size()));
      tile->vertices.push_back(v);
    }
  }
  for (auto& [key, mesh] : tiles) GameObject::Create("RoadTile")->AddComponent<MeshCollider>()->setSharedMesh(mesh);
}

struct CityRun {
  EngineHarness harness;
  std::vector<CarController*> cars;
  std::vector<Vector3> starts;

  explicit CityRun(int carCount) {
    harness.engine().setConsoleLog(false);
    const GridCity city = MakeGridCity();
    BuildCityColliders(city);
    CarBlueprint blueprint;
    blueprint.name = "Traffic";
    VehicleKit::Get().AddCar(*BuildCar(blueprint), "Traffic");
    std::mt19937 rng(7);
    for (int i = 0; i < carCount; ++i) {
      Vector3 at = city.RandomRoadPoint(rng);
      while (at.x < 40 || at.z < 40 || at.x > city.size - 40 || at.z > city.size - 40) at = city.RandomRoadPoint(rng);
      at.y = 0.3f;
      CarController* car = VehicleKit::Get().SpawnCar(0, at, Quaternion::Euler(0, static_cast<float>(i * 37 % 360), 0),
                                                      false, false, true);
      // Driven like network copies: steady throttle and a gentle turn, so they circle in place.
      car->externalController = true;
      car->throttleInput = 0.4f;
      car->steerInput = (i % 2 ? 0.3f : -0.3f);
      car->maxSpeed = 50;
      cars.push_back(car);
      starts.push_back(at);
    }
    harness.StepFrames(150, kStep);  // settle and get going
  }

  // Circling cars slide a little each lap; one that left the city or turned over starts again.
  void ReturnStrays() {
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const Transform& t = cars[i]->transform();
      if (t.position().y > -1 && t.up().y > 0.5f) continue;
      cars[i]->rigidbody()->setVelocity({});
      cars[i]->rigidbody()->setAngularVelocity({});
      cars[i]->rigidbody()->Teleport(starts[i], Quaternion::Identity());
    }
  }
};

void BM_FixedStepFiftyCars(benchmark::State& state) {
  CityRun run(50);
  const auto readsBefore = PhysicsWorld::Get().stats().poseReads;
  int steps = 0;
  for (auto _ : state) {
    run.harness.Step(kStep);
    if (++steps % 500 == 0) run.ReturnStrays();
  }
  float speed = 0;
  for (CarController* car : run.cars) speed += car->speed();
  int grounded = 0;
  for (CarController* car : run.cars) grounded += car->transform().position().y > -1 ? 1 : 0;
  state.counters["mean_kmh"] = speed / static_cast<float>(run.cars.size());
  state.counters["cars_on_ground"] = grounded;
  state.counters["static_colliders"] = PhysicsWorld::Get().stats().staticColliders;
  // Standing colliders are never read again while nothing moves them.
  state.counters["static_reads_while_driving"] =
      static_cast<double>(PhysicsWorld::Get().stats().poseReads - readsBefore);
}
BENCHMARK(BM_FixedStepFiftyCars)->Unit(benchmark::kMicrosecond);

void BM_FixedStepEmptyCity(benchmark::State& state) {
  CityRun run(0);
  for (auto _ : state) run.harness.Step(kStep);
}
BENCHMARK(BM_FixedStepEmptyCity)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

BENCHMARK_MAIN();
