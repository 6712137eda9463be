#include "scenes/garage/garage_layout_building.h"

#include <string>

#include "garage/customization_canvas.h"
#include "garage/tuning_category_manager.h"
#include "garage/tuning_purchase_notice.h"
#include "garage/tuning_shop_session.h"
#include "garage/tuning_slot_info.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"
#include "scenes/garage/garage_panel_place.h"

namespace cc {
namespace {

// Pins the element when the scene has it (panels of other pieces may be missing).
RectTransform* Pin(GameObject* object, Vector2 anchor, Vector2 pivot, Vector2 offset, Vector2 size) {
  return object != nullptr ? cc::Pin(*object, anchor, pivot, offset, size) : nullptr;
}

constexpr float kEdge = 16;
constexpr float kTop = 60;  // under the money and the category tabs
constexpr float kColumnWidth = 330;
constexpr float kCategoryHeight = 84;
constexpr float kBasketWidth = 360;
constexpr float kRowHeight = 40;
constexpr int kVisibleRows = 5;
constexpr float kTabsLeft = kEdge + kColumnWidth + 16;
constexpr Vector2 kTab{128, 40};
constexpr float kTabStep = kTab.x + 8;

void Align(GameObject* object, TextAnchor alignment) {
  if (object == nullptr) return;
  if (auto* text = object->GetComponent<Text>()) text->alignment = alignment;
}

void Backdrop(GameObject& panel, Color colour) {
  if (panel.GetComponent<Image>() != nullptr) return;
  auto* image = panel.AddComponent<Image>();
  image->color = colour;
  image->raycastTarget = false;
}

Text* Label(GameObject& parent, std::string name, std::string text, int size, TextAnchor alignment) {
  Text* label = AddText(parent, std::move(name), std::move(text), size);
  label->alignment = alignment;
  return label;
}

void LayOutCategories(const GarageScreenPieces& pieces) {
  GameObject* column = pieces.categoryColumn.get();
  if (column == nullptr) return;
  const int rows = static_cast<int>(pieces.categories.size());
  Pin(column, {0, 1}, {0, 1}, {kEdge, -kTop}, {kColumnWidth, kCategoryHeight * static_cast<float>(rows)});
  for (int i = 0; i < rows; ++i) {
    const CategoryRowPieces& category = pieces.categories[static_cast<std::size_t>(i)];
    if (!category.row) continue;
    GameObject& row = *category.row;
    Pin(&row, {0, 1}, {0, 1}, {0, -kCategoryHeight * static_cast<float>(i)}, {kColumnWidth, kCategoryHeight - 8});
    Backdrop(row, {1, 1, 1, 0.8f});
    if (GameObject* title = category.title.get()) {
      Pin(title, {0, 1}, {0, 1}, {10, -4}, {240, 30})->gameObject().GetComponent<Text>()->alignment = TextAnchor::MiddleLeft;
    }
    auto* browser = row.GetComponent<TuningCategoryManager>();
    if (browser != nullptr && row.GetComponent<TuningSlotInfo>() == nullptr) {
      auto* info = row.AddComponent<TuningSlotInfo>();
      info->browser = browser;
      info->variantText = Label(row, "Variant", "", 18, TextAnchor::MiddleLeft);
      info->variantText->color = {0.2f, 0.22f, 0.3f, 1};
      Pin(&info->variantText->gameObject(), {0, 0}, {0, 0}, {10, 4}, {250, 30});
    }
    // The two step buttons side by side at the row's right end: neither moves when the other
    // is pressed, whatever the window's size.
    Pin(category.down.get(), {1, 0.5f}, {1, 0.5f}, {-64, 0}, {48, 48});
    Pin(category.up.get(), {1, 0.5f}, {1, 0.5f}, {-8, 0}, {48, 48});
  }
}

void LayOutBasket(const BasketScreenPieces& pieces) {
  GameObject* basket = pieces.screen.get();
  if (basket == nullptr) return;
  const float listHeight = kRowHeight * kVisibleRows + 4 * (kVisibleRows - 1);
  const float height = 48 + listHeight + 8 + 40 + 60;
  Pin(basket, {1, 1}, {1, 1}, {-kEdge, -kTop}, {kBasketWidth, height});
  Backdrop(*basket, {1, 1, 1, 0.8f});
  Pin(pieces.title.get(), {0, 1}, {0, 1}, {12, -8}, {200, 32});

  if (GameObject* content = pieces.content.get()) {
    RectTransform* rect = Pin(content, {0.5f, 1}, {0.5f, 1}, {0, -48}, {kBasketWidth - 16, listHeight});
    rect->SetStretch({0, 1}, {1, 1});
    rect->sizeDelta = {-16, listHeight};
    if (content->GetComponent<VerticalList>() == nullptr) {
      auto* list = content->AddComponent<VerticalList>();
      list->rowHeight = kRowHeight;
    }
  }
  if (GameObject* row = pieces.rowTemplate.get()) {
    Pin(row, {0.5f, 1}, {0.5f, 1}, {}, {kBasketWidth - 16, kRowHeight});
    Backdrop(*row, {0.9f, 0.92f, 0.96f, 1});
    Pin(pieces.rowName.get(), {0, 0.5f}, {0, 0.5f}, {8, 0}, {180, kRowHeight})->gameObject().GetComponent<Text>()->alignment =
        TextAnchor::MiddleLeft;
    Pin(pieces.rowPrice.get(), {1, 0.5f}, {1, 0.5f}, {-52, 0}, {110, kRowHeight})->gameObject().GetComponent<Text>()->alignment =
        TextAnchor::MiddleRight;
    Pin(pieces.rowRemove.get(), {1, 0.5f}, {1, 0.5f}, {-4, 0}, {40, 34});
  }
  const float totalY = 60;
  Pin(&Localized(Label(*basket, "TotalLabel", "", 22, TextAnchor::MiddleLeft), "garage.total")->gameObject(), {0, 0},
      {0, 0}, {12, totalY}, {100, 36});
  if (GameObject* total = pieces.total.get()) {
    Pin(total, {1, 0}, {1, 0}, {-12, totalY}, {220, 36})->gameObject().GetComponent<Text>()->alignment = TextAnchor::MiddleRight;
  }
  Pin(pieces.buy.get(), {0, 0}, {0, 0}, {12, 10}, {162, 44});
  Pin(pieces.cancel.get(), {1, 0}, {1, 0}, {-12, 10}, {162, 44});
}

void LayOutMoneyAndExit(GameObject& canvas, TuningShopSession* session, const GarageScreenPieces& pieces) {
  Pin(&Localized(Label(canvas, "MoneyLabel", "", 24, TextAnchor::MiddleLeft), "common.money")->gameObject(), {0, 1},
      {0, 1}, {kEdge, -12}, {100, 40});
  if (GameObject* money = pieces.money.get()) {
    Pin(money, {0, 1}, {0, 1}, {kEdge + 100, -12}, {230, 40})->gameObject().GetComponent<Text>()->alignment =
        TextAnchor::MiddleLeft;
    money->GetComponent<Text>()->fontSize = 24;
  }
  Pin(pieces.exit.get(), {0, 0}, {0, 0}, {kEdge, kEdge}, {200, 48});

  // The purchase message under the tabs, over the space above the car: no button is there.
  GameObject* message = Child(canvas, "PurchaseMessage");
  Text* text = message->AddComponent<Text>();
  text->fontSize = 24;
  text->alignment = TextAnchor::MiddleCenter;
  Pin(message, {0, 1}, {0, 0.5f}, {kTabsLeft, -kTop - 24}, {1280 - kTabsLeft - kBasketWidth - 2 * kEdge, 40});
  auto* notice = message->AddComponent<TuningPurchaseNotice>();
  notice->shopSession = session;
  notice->messageText = text;
}

// The customisation menu lives on a canvas of its own: it scales with the window like the rest,
// and its coin counter joins the money under the categories. Its tabs and the rear plate view
// make one row along the top between the money and the basket's right edge.
void LayOutCustomization(const GarageCustomization& customization, const GaragePlateCorner& plates) {
  GameObject* menu = customization.canvas.get();
  if (menu == nullptr) return;
  if (auto* root = menu->GetComponent<Canvas>()) root->scaleWithScreenSize = true;
  int tabs = 0;
  if (GameObject* row = customization.categoryRow.get())
    for (; tabs < row->transform().childCount(); ++tabs)
      Pin(&row->transform().GetChild(tabs)->gameObject(), {0, 1}, {0, 1}, {kTabsLeft + kTabStep * static_cast<float>(tabs), -10},
          kTab);
  Pin(plates.rearView.get(), {0, 1}, {0, 1}, {kTabsLeft + kTabStep * static_cast<float>(tabs), -10}, {180, kTab.y});
  const float coinsY = -kTop - kCategoryHeight * 4 - 8;
  Pin(customization.coinsLabel.get(), {0, 1}, {0, 1}, {kEdge, coinsY}, {110, 32});
  Align(customization.coinsLabel.get(), TextAnchor::MiddleLeft);
  Pin(customization.coinsText.get(), {0, 1}, {0, 1}, {kEdge + 110, coinsY}, {110, 32});
  Align(customization.coinsText.get(), TextAnchor::MiddleLeft);

  // The plate editor and the part rows are one more category: open when the garage opens, and
  // shut like the others when another opens or its close button is pressed.
  CustomizationCanvas* categories = customization.menu.get();
  if (GameObject* panel = plates.panel.get(); panel != nullptr && categories != nullptr) {
    PinGaragePanel(*panel, 1280 - 232 - kEdge);
    AddGaragePanelClose(*panel, *categories);
    categories->platesClass = panel;
    categories->ChooseClass(panel, nullptr);
    // Marked as the pressed tab; the menu only learns its tabs' own colour once it wakes.
    if (Button* tab = categories->platesButton.get())
      if (auto* image = tab->GetComponent<Image>()) image->color = CustomizationCanvas::kActiveButtonColor;
  }
}

}  // namespace

void LayOutGarageScreen(GameObject& canvas, TuningShopSession* session, const GarageScreenPieces& pieces) {
  if (auto* root = canvas.GetComponent<Canvas>()) root->scaleWithScreenSize = true;
  LayOutMoneyAndExit(canvas, session, pieces);
  LayOutCategories(pieces);
  LayOutBasket(pieces.basket);
  LayOutCustomization(pieces.customization, pieces.plates);
}

}  // namespace cc
