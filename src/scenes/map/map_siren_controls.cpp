/*
 * Builds the siren panel under the HUD, with one light bar button above a two-by-two block of
 * siren buttons, then hands the panel to a watcher component.
 */
#include "scenes/map/map_siren_controls.h"

#include <string>

#include "multiplayer/siren_button.h"
#include "multiplayer/siren_controls.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"
#include "scenes/map/map_hud_place.h"

namespace cc {
void AddSirenControls(GameObject& hud) {
  GameObject* panel = Child(hud, "SirenControls");
  Button* lights = Localized(AddButton(*panel, "SirenButton", ""), "map.lightBar");
  // Under the car controls on the left; the right side holds the courier's stats and services.
  using namespace map_hud;
  PinTopLeft(lights->gameObject(), {kEdge, kSirenTop}, {kLeftColumn, kRow});
  auto* siren = lights->gameObject().AddComponent<SirenButton>();
  lights->onClick.AddListener(siren, &SirenButton::ClickSirenButton);
  for (int n = 1; n <= 4; ++n) {
    Button* sound = Localized(AddButton(*panel, "SirenSound" + std::to_string(n), ""), "map.siren", {std::to_string(n)});
    const float half = (kLeftColumn - 6) / 2;
    // Buttons fill the rows left to right: n = 1 gives column 0, one row step below the light bar,
    // and n = 4 gives column 1, two steps below.
    PinTopLeft(sound->gameObject(),
               {kEdge + static_cast<float>((n - 1) % 2) * (half + 6), kSirenTop - kRowStep * static_cast<float>(1 + (n - 1) / 2)},
               {half, kRow});
    sound->onClick.AddListener([n] { PlayPlayerSiren(n); });
  }
  // The watcher lives on its own object, so switching the panel off leaves the watcher active.
  panel->SetActive(false);
  GameObject::Create("SirenControlsWatcher")->AddComponent<SirenControlsWatcher>()->panel = panel;
}

}  // namespace cc
