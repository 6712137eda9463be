#include "scenes/map/map_siren_controls.h"

#include <string>

#include "multiplayer/siren_button.h"
#include "multiplayer/siren_controls.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

constexpr Vector2 kLowerLeft{0, 0};  // these controls are placed by their lower-left corner

}  // namespace

void AddSirenControls(GameObject& hud) {
  GameObject* panel = Child(hud, "SirenControls");
  Button* lights = Localized(AddButton(*panel, "SirenButton", ""), "map.lightBar");
  // Under the car controls on the left; the right side holds the courier's stats and services.
  Place(lights->gameObject(), {16, 330}, {280, 40}, kLowerLeft);
  auto* siren = lights->gameObject().AddComponent<SirenButton>();
  lights->onClick.AddListener(siren, &SirenButton::ClickSirenButton);
  for (int n = 1; n <= 4; ++n) {
    Button* sound = Localized(AddButton(*panel, "SirenSound" + std::to_string(n), ""), "map.siren", {std::to_string(n)});
    Place(sound->gameObject(), {16.0f + static_cast<float>((n - 1) % 2) * 142, 284.0f - static_cast<float>((n - 1) / 2) * 44},
          {138, 40}, kLowerLeft);
    sound->onClick.AddListener([n] { PlayPlayerSiren(n); });
  }
  panel->SetActive(false);
  GameObject::Create("SirenControlsWatcher")->AddComponent<SirenControlsWatcher>()->panel = panel;
}

}  // namespace cc
