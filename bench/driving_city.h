#pragma once
// The load of the city benchmarks: a city of the game's own pieces (boxes for roads, pavements
// and buildings) and catalogue cars driven with throttle and steering, as traffic would be.

#include <algorithm>
#include <random>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "city/city_layout.h"

namespace cc::bench {

// 800 m with roads every 50 m: 2,113 pieces.
inline CityLayout DenseCity() {
  CityLayout layout;
  layout.size = 800;
  layout.blockPitch = 50;
  return layout;
}

struct DrivingCars {
  std::vector<CarController*> cars;
  std::vector<Vector3> starts;
  std::vector<Quaternion> headings;

  // Cars of the kit's catalogue in turn, on the roads along x of `layout` moved by `offset`,
  // each on steady throttle with a slight turn. Every car has a spot of its own: three spots
  // along each road between two crossings, taken in a shuffled order.
  void Spawn(const CityLayout& layout, Vector3 offset, int count) {
    VehicleKit& kit = VehicleKit::Get();
    const int n = layout.RoadsPerAxis();
    std::vector<Vector3> spots;
    for (int i = 1; i <= n - 3; ++i)
      for (int j = 1; j <= n - 3; ++j)
        for (float along : {-0.3f, 0.0f, 0.3f})
          spots.push_back(layout.RoadAlongXMidpoint(i, j) + Vector3{along * layout.blockPitch, 0, 0});
    std::mt19937 rng(7);
    std::shuffle(spots.begin(), spots.end(), rng);
    for (int i = 0; i < count && kit.carCount() > 0 && i < static_cast<int>(spots.size()); ++i) {
      Vector3 at = spots[static_cast<std::size_t>(i)] + offset;
      at.y = 0.6f;
      const Quaternion heading = Quaternion::Euler(0, i % 2 ? 90.0f : -90.0f, 0);
      CarController* car = kit.SpawnCar(i % kit.carCount(), at, heading, false, false, true);
      if (car == nullptr) continue;
      car->externalController = true;
      car->throttleInput = 0.4f;
      car->steerInput = i % 3 == 0 ? 0.05f : -0.05f;
      cars.push_back(car);
      starts.push_back(at);
      headings.push_back(heading);
    }
  }

  // A car that turned over, fell off the city or got stuck against a building starts again
  // where it began, so the load stays cars that drive.
  void ReturnStrays() {
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const Transform& t = cars[i]->transform();
      if (t.position().y > -1 && t.up().y > 0.5f && cars[i]->speed() > 3) continue;
      Rigidbody* body = cars[i]->rigidbody();
      body->setVelocity({});
      body->setAngularVelocity({});
      body->Teleport(starts[i], headings[i]);
    }
  }

  double MeanKmh() const {
    double sum = 0;
    for (CarController* car : cars) sum += car->speed();
    return cars.empty() ? 0 : sum / static_cast<double>(cars.size());
  }
};

}  // namespace cc::bench
