// A layout that finds the pieces other builders made by their names, as the scenes check must refuse.
#include "platform/core/game_object.h"
#include "platform/render/light.h"

namespace cc {

void LayOutPlanted(GameObject& canvas) {
  Transform* title = canvas.transform().Find("Title");
  GameObject* car = GameObject::Find("PlayerCar");
  for (int i = 0; i < canvas.transform().childCount(); ++i)
    if (canvas.transform().GetChild(i)->gameObject().name() == "BuyButton") return;
  GameObject* police = GameObject::FindWithTag("Police");
  // Lookups by type, a comment that says Find("Title") and a pipeline's feature are no lookup by name.
  Light* sun = FindObjectOfType<Light>(true);
  auto occlusion = pipeline->FindFeature(kAmbientOcclusion);  // not Find("x") either
  (void)title, (void)car, (void)police, (void)sun, (void)occlusion;
}

}  // namespace cc
