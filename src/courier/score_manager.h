#pragma once
// Points for passing close to traffic: a traffic car entering this object's trigger volume
// adds the player car's speed (whole km/h) times ten, counted up on screen one point a step.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarController;
class Text;

class ScoreManager : public Component {
 public:
  static constexpr float kCountStep = 0.005f;  // seconds per point of the count-up
  static constexpr int kPointsPerKmh = 10;

  Ref<CarController> _player;
  float ScoreAC = 0;
  Ref<Text> scoreText;
  CoroutineHandle scoreRoutine;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void AddScore(std::int32_t amount);
  void StopScore();

 private:
  Routine CountUp(std::int32_t from, std::int32_t to, float step);
  void Show(std::int32_t value);
};

}  // namespace cc
