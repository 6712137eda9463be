#include "scenes/main_menu/main_menu_layout_building.h"

#include <utility>

#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

// Pins the element when the scene has it (panels of other pieces may be missing).
RectTransform* Pin(GameObject* object, Vector2 anchor, Vector2 pivot, Vector2 offset, Vector2 size) {
  return object != nullptr ? cc::Pin(*object, anchor, pivot, offset, size) : nullptr;
}

constexpr float kEdge = 16;

void Align(GameObject* object, TextAnchor alignment) {
  if (object == nullptr) return;
  if (auto* text = object->GetComponent<Text>()) text->alignment = alignment;
}

// "Money:  65,000,000" and "Coins:  0" (in the player's language), one under the other in the top
// right corner; `labelKey` names the label's text.
void LabelledCounter(GameObject& canvas, const char* labelName, const char* labelKey, GameObject* value, float y,
                     float edge) {
  if (value == nullptr) return;
  GameObject* shown = &Localized(AddText(canvas, labelName, "", 24), labelKey)->gameObject();
  Pin(shown, {1, 1}, {1, 1}, {-edge - 220, y}, {110, 36});
  Align(shown, TextAnchor::MiddleLeft);
  Pin(value, {1, 1}, {1, 1}, {-edge, y}, {220, 36});
  Align(value, TextAnchor::MiddleRight);
}

}  // namespace

void LayOutMainMenu(GameObject& canvas, const MainMenuPieces& pieces) {
  if (auto* root = canvas.GetComponent<Canvas>()) root->scaleWithScreenSize = true;
  Pin(pieces.title.get(), {0.5f, 1}, {0.5f, 1}, {0, -24}, {600, 60});
  Align(pieces.title.get(), TextAnchor::MiddleCenter);

  LabelledCounter(canvas, "MoneyLabel", "common.money", pieces.money.get(), -kEdge, kEdge);
  if (GameObject* shop = pieces.shopMoney.get()) shop->SetActive(false);  // the same money once is enough
  if (GameObject* coins = pieces.coins.get()) {
    Pin(coins, {1, 1}, {1, 1}, {-kEdge, -kEdge - 44}, {330, 36});
    LabelledCounter(*coins, "CoinsLabel", "common.coins", pieces.coinsText.get(), 0, 0);
  }

  // The player's own things down the top left corner: nickname, online room, rewards, settings.
  Pin(pieces.nickname.get(), {0, 1}, {0, 1}, {kEdge, -kEdge}, {300, 40});
  for (int i = 0; i < 3; ++i)
    Pin(pieces.corner[i].get(), {0, 1}, {0, 1}, {kEdge, -kEdge - 52.0f - 52.0f * static_cast<float>(i)}, {300, 44});

  for (int i = 0; i < 4; ++i)
    Pin(pieces.buttons[i].get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 108.0f - 72.0f * static_cast<float>(i)}, {280, 56});

  GameObject* promo = pieces.promo.panel.get();
  if (promo == nullptr) return;
  Pin(promo, {1, 0}, {1, 0}, {-kEdge, kEdge}, {330, 150});
  Pin(pieces.promo.input.get(), {0, 1}, {0, 1}, {0, 0}, {330, 40});
  Pin(pieces.promo.confirm.get(), {0, 1}, {0, 1}, {0, -48}, {330, 44});
  // Both answers share one place under the button.
  const std::pair<GameObject*, GameObject*> answers[] = {{pieces.promo.accepted.get(), pieces.promo.acceptedText.get()},
                                                         {pieces.promo.refused.get(), pieces.promo.refusedText.get()}};
  for (auto [panel, text] : answers) {
    Pin(panel, {0, 0}, {0, 0}, {0, 0}, {330, 44});
    Pin(text, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {330, 44});
    Align(text, TextAnchor::MiddleCenter);
  }
}

}  // namespace cc
