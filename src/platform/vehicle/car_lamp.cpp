/*
 * Each frame derives a glow level from the car's lights and brakes, and rewrites the emission
 * override only when that level has changed.
 */
#include "platform/vehicle/car_lamp.h"

#include "platform/render/renderer.h"
#include "platform/vehicle/car_controller.h"

namespace cc {

float CarLamp::Level(Kind kind, const CarController& car) {
  const bool beams = car.lowBeamHeadLightsOn || car.highBeamHeadLightsOn;
  if (kind == Kind::Head) return beams ? 1.0f : 0.0f;
  if (car.brakeInput > 0.05f || car.handbrakeInput > 0.5f) return 1.0f;
  return beams ? 0.35f : 0.0f;
}

void CarLamp::LateUpdate() {
  const CarController* car = car_.InParents(gameObject());
  const float level = car != nullptr ? Level(kind, *car) : 0.0f;
  // Level does not return the initial -1, so the first frame always gets past this test.
  if (level == level_) return;
  level_ = level;
  auto* renderer = GetComponent<Renderer>();
  if (renderer == nullptr) return;
  MaterialPropertyBlock block;
  // Starts from the renderer's present block to carry its other overrides along.
  renderer->GetPropertyBlock(block);
  const MaterialPtr material = renderer->sharedMaterial();
  const Color lens = material != nullptr ? material->color() : Color::White();
  const float glow = level * brightness;
  block.SetColor("_EmissionColor", {lens.r * glow, lens.g * glow, lens.b * glow, 1});
  renderer->SetPropertyBlock(block);
}

}  // namespace cc
