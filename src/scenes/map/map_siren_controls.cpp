#include "scenes/map/map_siren_controls.h"

#include <string>

#include "multiplayer/customizable_police_siren.h"
#include "multiplayer/migaem.h"
#include "multiplayer/migimigi.h"
#include "multiplayer/siren_button.h"
#include "platform/core/component.h"
#include "platform/net/network_object.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

constexpr Vector2 kLowerLeft{0, 0};  // these controls are placed by their lower-left corner

CarController* PlayerCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

// Shows the police panel only while the player's car has a light bar.
class SirenControlsWatcher : public Component {
 public:
  Ref<GameObject> panel;
  void Update() override {
    GameObject* shown = panel.get();
    if (shown == nullptr) return;
    const CarController* car = PlayerCar();
    const bool police = car != nullptr && car->GetComponent<CustomizablePoliceSiren>() != nullptr;
    if (shown->activeSelf() != police) shown->SetActive(police);
  }
};

// Sound n on the player's car: for everyone in an online room, else on this device.
void PlayPlayerSiren(int number) {
  CarController* car = PlayerCar();
  if (car == nullptr) return;
  const NetworkObject* networked = car->GetComponent<NetworkObject>();
  if (networked != nullptr && networked->viewId != 0) {
    if (auto* sirens = car->GetComponent<Migaem>()) sirens->PlaySiren(number);
  } else if (auto* sirens = car->GetComponent<Migimigi>()) {
    sirens->PlaySiren(number);
  }
}

}  // namespace

void AddSirenControls(GameObject& hud) {
  GameObject* panel = Child(hud, "SirenControls");
  Button* lights = AddButton(*panel, "SirenButton", "Мигалка");
  // Under the car controls on the left; the right side holds the courier's stats and services.
  Place(lights->gameObject(), {16, 330}, {280, 40}, kLowerLeft);
  auto* siren = lights->gameObject().AddComponent<SirenButton>();
  lights->onClick.AddListener([button = Ref<SirenButton>(siren)] {
    if (SirenButton* b = button.get()) b->ClickSirenButton();
  });
  for (int n = 1; n <= 4; ++n) {
    Button* sound = AddButton(*panel, "SirenSound" + std::to_string(n), "Сирена " + std::to_string(n));
    Place(sound->gameObject(), {16.0f + static_cast<float>((n - 1) % 2) * 142, 284.0f - static_cast<float>((n - 1) / 2) * 44},
          {138, 40}, kLowerLeft);
    sound->onClick.AddListener([n] { PlayPlayerSiren(n); });
  }
  panel->SetActive(false);
  GameObject::Create("SirenControlsWatcher")->AddComponent<SirenControlsWatcher>()->panel = panel;
}

}  // namespace cc
