/*
 * Turns a traffic pass into points: ScoreAC takes the new total at once, while a coroutine counts
 * the text up to it. A new award stops the running count and starts another from the total already
 * held, so quick passes lose no points. At most one count-up is meant to run, with scoreRoutine as
 * its handle.
 */
#include "courier/score_manager.h"

#include <cmath>
#include <limits>

#include "courier/courier_tags.h"
#include "platform/base/text.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_text.h"
#include "platform/vehicle/car_controller.h"

namespace cc {
namespace {

// Whole part toward zero, kept inside the 32-bit range.
std::int32_t WholePart(double value) {
  if (!std::isfinite(value)) return 0;
  const double cut = std::trunc(value);
  // Limits are tested before the cast, because converting an out-of-range floating-point value to
  // an integer is undefined in C++.
  if (cut >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (cut <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(cut);
}

}  // namespace

void ScoreManager::Start() {
  if (Text* text = scoreText.get()) text->text = "0";
}

void ScoreManager::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(courier_tags::kTraffic)) return;
  const float speed = _player ? _player->speed() : 0.0f;
  // The fraction is dropped before multiplying: 87.9 km/h gives 87 * 10 = 870 points.
  AddScore(WholePart(speed) * kPointsPerKmh);
}

void ScoreManager::AddScore(std::int32_t amount) {
  StopScore();
  const std::int32_t from = WholePart(ScoreAC);
  // Added as doubles, so the sum cannot overflow before WholePart clamps it.
  const std::int32_t to = WholePart(static_cast<double>(from) + amount);
  ScoreAC = static_cast<float>(to);
  scoreRoutine = StartCoroutine(CountUp(from, to, kCountStep));
}

void ScoreManager::StopScore() {
  if (scoreRoutine) StopCoroutine(scoreRoutine);
  scoreRoutine = {};
}

Routine ScoreManager::CountUp(std::int32_t from, std::int32_t to, float step) {
  std::int32_t shown = from;
  for (;;) {
    // A target at or below the start is shown at once, with no counting down.
    if (shown >= to) {
      Show(to);
      break;
    }
    ++shown;
    Show(shown);
    co_await WaitForSeconds(step);
  }
  scoreRoutine = {};
}

void ScoreManager::Show(std::int32_t value) {
  if (Text* text = scoreText.get()) text->text = FormatInt64(value, "N0");
}

}  // namespace cc
