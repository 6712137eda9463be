#pragma once
// Fits a kit car for the garage's paint and wheel stations: a BodyPaintUpgrade on every painted
// body part, a rim with its WheelRimPaint on every wheel model, and a CustomWheelScaler on every
// wheel, with the wheel models sized so that the scaler's rule keeps them as they were at scale 1.

#include "platform/core/game_object.h"

namespace cc {

void FitPaintAndWheelSizes(GameObject& car);

}  // namespace cc
