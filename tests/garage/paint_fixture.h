#pragma once
// A garage with a paintable kit car: the car fitted for paint and wheel sizes, the kit's
// customisation manager on it, a shop session and a paint station with its picker and slider.

#include <string>

#include "garage/body_paint_upgrade.h"
#include "garage/body_painter.h"
#include "garage/car_paint_and_wheel_fitting.h"
#include "garage/tuning_shop_session.h"
#include "garage_fixture.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc::test {

class PaintFixture : public GarageFixture {
 protected:
  static constexpr const char* kCarName = "PaintCar";
  static std::string LoadoutKey() { return std::string(CustomizationApplier::kLoadoutKeyPrefix) + kCarName; }

  // A car stored with this paint and smoothness, as an earlier visit left it.
  static void StoreLoadout(Color paint, float smoothness) {
    CustomizationLoadout loadout;
    loadout.paint = paint;
    loadout.smoothness = smoothness;
    PlayerPrefs::SetString(LoadoutKey(), loadout.ToJsonText());
  }
  static CustomizationLoadout StoredLoadout() {
    auto stored = CustomizationLoadout::FromJsonText(PlayerPrefs::GetString(LoadoutKey()));
    return stored ? stored.value() : CustomizationLoadout{};
  }

  GameObject* MakeKitCar(const std::string& name = kCarName) {
    GameObject* car = BuildCar({.name = name});
    FitPaintAndWheelSizes(*car);
    return car;
  }
  static Renderer* BodyRenderer(GameObject& car) {
    return car.GetComponentInChildren<BodyPaintUpgrade>()->bodyRenderer.get();
  }
  static Color BodyColor(GameObject& car) { return BodyRenderer(car)->materials()[0]->color(); }
  static float BodySmoothness(GameObject& car) { return BodyRenderer(car)->materials()[0]->GetFloat("_Smoothness"); }

  // The station on `car` (none: no current vehicle), started.
  void MakeStation(GameObject* car, bool withSlider = true) {
    customization = GameObject::Create("Customization")->AddComponent<CustomizationManager>();
    if (car != nullptr) customization->vehicle = car->GetComponent<CustomizationApplier>();
    session = GameObject::Create("Shop")->AddComponent<TuningShopSession>();
    picker = GameObject::Create("Picker")->AddComponent<ColorPicker>();
    if (withSlider) {
      slider = GameObject::Create("Smoothness")->AddComponent<Slider>();
      slider->setValue(0.727f);
    }
    painter = GameObject::Create("Paint")->AddComponent<BodyPainter>();
    painter->picker = picker;
    painter->customizationManager = customization;
    painter->metallicSlider = slider;
    painter->buyButton = GameObject::Create("Buy")->AddComponent<Button>();
    painter->cancelButton = GameObject::Create("Cancel")->AddComponent<Button>();
    if (slider != nullptr) {
      const Ref<BodyPainter> station(painter);
      slider->onValueChanged.AddListener([station](float) {
        if (station) station->ChangeValue();
      });
    }
    harness.Step();
  }

  CustomizationManager* customization = nullptr;
  TuningShopSession* session = nullptr;
  ColorPicker* picker = nullptr;
  Slider* slider = nullptr;
  BodyPainter* painter = nullptr;
};

}  // namespace cc::test
