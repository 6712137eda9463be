/*
 * Listens to the colour picker and passes each change on to the current vehicle: wheels first,
 * then the loadout record, then the save. The second entry point, onChangeColor, goes past both
 * the manager's painting and the record. Both do nothing while there is no manager or no current
 * vehicle.
 */
#include "garage/paint_wheel_manager.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_customization.h"

namespace cc {

std::string PaintWheelManager::ColorText(Color color) {
  char text[96];
  // Orange (1, 0.5, 0, 1) gives "RGBA(1.000, 0.500, 0.000, 1.000)". The size argument cuts longer
  // text off instead of writing past the buffer.
  std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(color.r),
                static_cast<double>(color.g), static_cast<double>(color.b), static_cast<double>(color.a));
  return text;
}

void PaintWheelManager::Start() {
  if (!picker) {
    Log::Error("ColorPicker не назначен!");
    return;
  }
  picker->onColorChanged.AddListener(this, &PaintWheelManager::OnColorChanged);
}

void PaintWheelManager::OnColorChanged(Color color) {
  CustomizationManager* manager = customizationManager.get();
  CustomizationApplier* car = manager != nullptr ? manager->currentVehicle() : nullptr;
  if (car == nullptr) return;
  manager->PaintWheels(color);
  Log::Info("Применён цвет: " + ColorText(color));
  // Set before SaveLoadout, so that the save includes the new colour.
  car->loadout.wheelPaint = color;
  car->SaveLoadout();
}

void PaintWheelManager::onChangeColor() {
  CustomizationManager* manager = customizationManager.get();
  CustomizationApplier* car = manager != nullptr ? manager->currentVehicle() : nullptr;
  if (car == nullptr) return;
  // Straight onto the wheels: the car's record keeps the colour it has.
  for (CarWheelPaint* wheel : car->gameObject().GetComponentsInChildren<CarWheelPaint>(true)) wheel->Paint(Color::Black());
}

}  // namespace cc
