#include "scenes/main_menu/main_menu_layout_building.h"

#include "platform/ui/ui.h"
#include "progress/promo_code.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

// Pins the element when the scene has it (panels of other pieces may be missing).
RectTransform* Pin(GameObject* object, Vector2 anchor, Vector2 pivot, Vector2 offset, Vector2 size) {
  return object != nullptr ? cc::Pin(*object, anchor, pivot, offset, size) : nullptr;
}

constexpr float kEdge = 16;

GameObject* Named(GameObject& parent, const char* name) {
  Transform* child = parent.transform().Find(name);
  return child != nullptr ? &child->gameObject() : nullptr;
}

void Align(GameObject* object, TextAnchor alignment) {
  if (object == nullptr) return;
  if (auto* text = object->GetComponent<Text>()) text->alignment = alignment;
}

// "Money:  65,000,000" and "Coins:  0" (in the player's language), one under the other in the top
// right corner; `labelKey` names the label's text.
void LabelledCounter(GameObject& canvas, const char* labelName, const char* labelKey, GameObject* value, float y,
                     float edge) {
  if (value == nullptr) return;
  Localized(AddText(canvas, labelName, "", 24), labelKey);
  Pin(Named(canvas, labelName), {1, 1}, {1, 1}, {-edge - 220, y}, {110, 36});
  Align(Named(canvas, labelName), TextAnchor::MiddleLeft);
  Pin(value, {1, 1}, {1, 1}, {-edge, y}, {220, 36});
  Align(value, TextAnchor::MiddleRight);
}

}  // namespace

void LayOutMainMenu(GameObject& canvas) {
  if (auto* root = canvas.GetComponent<Canvas>()) root->scaleWithScreenSize = true;
  Pin(Named(canvas, "Title"), {0.5f, 1}, {0.5f, 1}, {0, -24}, {600, 60});
  Align(Named(canvas, "Title"), TextAnchor::MiddleCenter);

  LabelledCounter(canvas, "MoneyLabel", "common.money", Named(canvas, "MoneyText"), -kEdge, kEdge);
  if (GameObject* shop = Named(canvas, "ShopMoneyText")) shop->SetActive(false);  // the same money once is enough
  if (GameObject* coins = Named(canvas, "Coins")) {
    Pin(coins, {1, 1}, {1, 1}, {-kEdge, -kEdge - 44}, {330, 36});
    LabelledCounter(*coins, "CoinsLabel", "common.coins", Named(*coins, "CoinsText"), 0, 0);
  }

  const char* buttons[] = {"PlayButton", "ShowroomButton", "GarageButton", "QuitButton"};
  for (int i = 0; i < 4; ++i)
    Pin(Named(canvas, buttons[i]), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 108.0f - 72.0f * static_cast<float>(i)}, {280, 56});

  GameObject* promo = Named(canvas, "PromoPanel");
  if (promo == nullptr) return;
  Pin(promo, {1, 0}, {1, 0}, {-kEdge, kEdge}, {330, 150});
  Pin(Named(*promo, "InputPromo"), {0, 1}, {0, 1}, {0, 0}, {330, 40});
  Pin(Named(*promo, "PromoConfirm"), {0, 1}, {0, 1}, {0, -48}, {330, 44});
  // Both answers share one place under the button.
  for (const char* answer : {"PromoActive", "PromoCancel"}) {
    GameObject* panel = Named(*promo, answer);
    Pin(panel, {0, 0}, {0, 0}, {0, 0}, {330, 44});
    if (panel != nullptr && panel->transform().childCount() > 0) {
      GameObject& text = panel->transform().GetChild(0)->gameObject();
      Pin(&text, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {330, 44});
      Align(&text, TextAnchor::MiddleCenter);
    }
  }
  // Enter in the field redeems as the button does.
  if (auto* code = promo->GetComponent<PromoCode>(); code != nullptr)
    if (InputField* field = code->inputPromo.get())
      field->onSubmit.AddListener([target = Ref<PromoCode>(code)](const std::string&) {
        if (target) target->SetThePromo();
      });
}

}  // namespace cc
