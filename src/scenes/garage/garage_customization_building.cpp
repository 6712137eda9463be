/*
 * Builds the garage's customisation menu in code: a canvas with a row of category buttons, four
 * panels that start hidden, and the coin counter. Widgets live on the panels, while the components
 * that act on them mostly live on a separate stations object, and the two are joined by pointers
 * and click or value listeners. The canvas stays inactive during the work and is switched on last,
 * so the components under it find their fields filled. The caller gets back the canvas, the menu,
 * the button row and the two coin objects.
 */
#include "scenes/garage/garage_customization_building.h"

#include <string>
#include <utility>

#include "garage/body_painter.h"
#include "garage/customization_canvas.h"
#include "garage/customization_category_button.h"
#include "garage/paint_wheel_manager.h"
#include "garage/random_paint_tool.h"
#include "garage/tuning_center.h"
#include "garage/tuning_shop.h"
#include "garage/tuning_shop_session.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/money_script.h"
#include "scenes/common/scene_building.h"
#include "scenes/garage/garage_panel_place.h"

namespace cc {
namespace {

constexpr Color kButtonColor{0.24f, 0.3f, 0.46f, 1};
constexpr Color kPanelColor{1, 1, 1, 0.82f};
constexpr Vector2 kPanelSize{640, kGaragePanelHeight};
// Positions count from the panel's middle. The picker sits at -640 / 2 + 112 = -208, so the three
// columns stand at -208, -10 and 200.
constexpr float kColumnX = -10;   // the panel's middle column, beside the picker
constexpr float kColumnX2 = 200;  // and its right column
constexpr Vector2 kControl{180, 40};
constexpr std::int32_t kRandomPaintPrice = 300;

Text* Label(GameObject& parent, const std::string& name, const std::string& text, Vector2 at, Vector2 size,
            TextAnchor alignment = TextAnchor::MiddleLeft) {
  Text* label = AddText(parent, name, text);
  label->alignment = alignment;
  Place(label->gameObject(), at, size);
  return label;
}

// Every button made here carries an Image for its background, and callers may rely on that: the
// random paint lock fetches it to change the colour. The caption's text is looked up among the
// children and skipped if there is none.
Button* PlacedButton(GameObject& parent, const std::string& name, const std::string& caption, Vector2 at, Vector2 size) {
  Button* button = AddButton(parent, name, caption);
  Place(button->gameObject(), at, size);
  if (auto* text = button->GetComponentInChildren<Text>()) text->color = Color::White();
  button->gameObject().AddComponent<Image>()->color = kButtonColor;
  return button;
}

// The limits go in before the value, and the value is set without notifying, so building a panel
// does not count as the player moving a slider.
Slider* PlacedSlider(GameObject& parent, const std::string& name, Vector2 at, float min, float max, float value) {
  GameObject* object = Child(parent, name);
  Place(*object, at, {kControl.x, 32});
  auto* slider = object->AddComponent<Slider>();
  slider->setMinValue(min);
  slider->setMaxValue(max);
  slider->SetValueWithoutNotify(value);
  return slider;
}

ColorPicker* PlacedPicker(GameObject& parent, const std::string& name, Color start) {
  GameObject* object = Child(parent, name);
  Place(*object, {-kPanelSize.x / 2 + 112, -14}, {200, 196});
  auto* picker = object->AddComponent<ColorPicker>();
  picker->SetColorWithoutNotify(start);
  return picker;
}

// Makes the frame the panel builders share: pinned place, backdrop, title and close button. It
// comes back inactive, and the builders go on adding children to it in that state.
GameObject* Panel(GameObject& canvas, CustomizationCanvas& menu, const std::string& name, const std::string& titleKey) {
  GameObject* panel = Child(canvas, name);
  PinGaragePanel(*panel, kPanelSize.x);
  auto* backdrop = panel->AddComponent<Image>();
  backdrop->color = kPanelColor;
  // The backdrop is only for show, so it must not catch presses.
  backdrop->raycastTarget = false;
  Localized(Label(*panel, "Title", "", {0, kPanelSize.y / 2 - 20}, {kPanelSize.x - 120, 32}, TextAnchor::MiddleCenter), titleKey);
  AddGaragePanelClose(*panel, menu);
  panel->SetActive(false);
  return panel;
}

// The smoothness the car was stored with, so the slider starts where the car is.
float StoredSmoothness(CustomizationManager& manager) {
  // A default loadout answers for every case without a stored one: no current vehicle, no saved
  // key, or text that cannot be read. The checks run in this order because the key can only be
  // asked of a car that exists.
  CustomizationLoadout loadout;
  if (CustomizationApplier* car = manager.currentVehicle(); car != nullptr && PlayerPrefs::HasKey(car->storageKey()))
    if (auto stored = CustomizationLoadout::FromJsonText(PlayerPrefs::GetString(car->storageKey())))
      loadout = stored.value();
  return loadout.smoothness;
}

// Connects the painter, which sits on the stations object, to the widgets of the panel, then adds
// the random colour tool with its own shop and lock. The picker must be given to the painter
// before the tool is made, because the tool copies that pointer.
GameObject* BuildPaintPanel(GameObject& canvas, CustomizationCanvas& menu, GameObject& stations,
                            CustomizationManager& manager, TuningShopSession* session) {
  GameObject* panel = Panel(canvas, menu, "PaintPanel", "garage.paintPanel");
  auto* painter = stations.AddComponent<BodyPainter>();
  painter->customizationManager = &manager;
  painter->shopSession = session;
  painter->picker = PlacedPicker(*panel, "BodyColorPicker", Color::White());

  const float x = kColumnX, x2 = kColumnX2;
  Localized(Label(*panel, "SmoothnessLabel", "", {x, 56}, {kControl.x, 28}), "garage.smoothness");
  Slider* smoothness = PlacedSlider(*panel, "SmoothnessSlider", {x, 24}, 0, 1, StoredSmoothness(manager));
  painter->metallicSlider = smoothness;
  // The listener is added after the starting value is in place, so showing the stored smoothness
  // does not reach the painter as a change.
  smoothness->onValueChanged.AddListener(painter, &BodyPainter::ChangeValue);
  // The figure is read from the painter's own price field, so the label needs no second constant
  // to keep in step.
  Localized(Label(*panel, "PaintPrice", "", {x, -14}, {kControl.x, 28}), "common.price", {FormatMoney(painter->paintPrice)});
  painter->buyButton = Localized(PlacedButton(*panel, "PaintBuy", "", {x2, 50}, kControl), "common.buy");
  painter->cancelButton = Localized(PlacedButton(*panel, "PaintCancel", "", {x2, 2}, kControl), "common.undo");

  // The random colour tool, bought once with coins.
  const float toolY = -46;
  Button* tool = Localized(PlacedButton(*panel, "RandomPaint", "", {x2, toolY}, kControl), "garage.randomColour");
  auto* randomPaint = tool->gameObject().AddComponent<RandomPaintTool>();
  randomPaint->picker = painter->picker;
  tool->onClick.AddListener(randomPaint, &RandomPaintTool::Paint);
  // The shop shares the tool button's object, yet it is the lock button that calls it; pressing
  // the tool itself only paints.
  auto* shop = tool->gameObject().AddComponent<TuningShop>();
  shop->ToolName = "RandomPaint";
  shop->price = kRandomPaintPrice;
  // The lock has the same place and size as the tool button and is created after it, so it covers
  // the tool. The shop holds the lock's object as its block.
  Button* lock = Localized(PlacedButton(*panel, "RandomPaintLock", "", {x2, toolY}, kControl), "garage.unlock");
  lock->GetComponent<Image>()->color = {0.45f, 0.32f, 0.12f, 1};
  shop->block = &lock->gameObject();
  // The price sits at 200 + 68 = 268, over the right end of the lock button, and starts blank.
  shop->blockPrice = Label(*panel, "RandomPaintPrice", "", {x2 + 68, toolY}, {40, 40});
  lock->onClick.AddListener(shop, &TuningShop::OnButtonDown);
  return panel;
}

// The picker and the black rims button both serve one station: the picker is handed over as a
// field, the button calls the station when clicked.
GameObject* BuildRimPanel(GameObject& canvas, CustomizationCanvas& menu, GameObject& stations, CustomizationManager& manager) {
  GameObject* panel = Panel(canvas, menu, "RimColorPanel", "garage.rimPanel");
  auto* station = stations.AddComponent<PaintWheelManager>();
  station->customizationManager = &manager;
  station->picker = PlacedPicker(*panel, "RimColorPicker", Color::White());
  Localized(PlacedButton(*panel, "BlackRims", "", {kColumnX, 50}, kControl), "garage.blackRims")
      ->onClick.AddListener(station, &PaintWheelManager::onChangeColor);
  return panel;
}

GameObject* BuildWheelSizePanel(GameObject& canvas, CustomizationCanvas& menu, GameObject& stations) {
  GameObject* panel = Panel(canvas, menu, "WheelSizePanel", "garage.wheelSizePanel");
  auto* center = stations.AddComponent<TuningCenter>();
  struct Row {
    const char* name;
    const char* label;
    // A pointer to member lets each table row name the field its slider belongs in, so a single
    // loop can build and connect all four.
    Ref<Slider> TuningCenter::*slider;
  };
  const Row rows[] = {{"FrontRadiusSlider", "garage.frontRadius", &TuningCenter::frontRadiusSlider},
                      {"FrontWidthSlider", "garage.frontWidth", &TuningCenter::frontWidthSlider},
                      {"RearRadiusSlider", "garage.rearRadius", &TuningCenter::rearRadiusSlider},
                      {"RearWidthSlider", "garage.rearWidth", &TuningCenter::rearWidthSlider}};
  float y = 58;
  for (const Row& row : rows) {
    Localized(Label(*panel, std::string(row.name) + "Label", "", {-120, y}, {220, 32}), row.label);
    // Each slider covers 0 to 1 and starts at 0. The rows step down by 44, at 58, 14, -30 and -74.
    center->*row.slider = PlacedSlider(*panel, row.name, {110, y}, 0, 1, 0);
    y -= 44;
  }
  return panel;
}

GameObject* BuildUpgradesPanel(GameObject& canvas, CustomizationCanvas& menu) {
  GameObject* panel = Panel(canvas, menu, "UpgradesPanel", "garage.upgrades");
  struct Row {
    const char* name;
    const char* label;
    Ref<Text> CustomizationCanvas::*level;
  };
  const Row rows[] = {{"Engine", "garage.engine", &CustomizationCanvas::speedUpgradeLevel},
                      {"Handling", "garage.handling", &CustomizationCanvas::handlingUpgradeLevel},
                      {"Brakes", "garage.brakes", &CustomizationCanvas::brakeUpgradeLevel}};
  float y = 58;
  for (const Row& row : rows) {
    Localized(Label(*panel, std::string(row.name) + "Label", "", {-120, y}, {200, 32}), row.label);
    // The label goes straight into the menu's field named by the row; the "0" is only what it
    // shows at first.
    menu.*row.level = Label(*panel, std::string(row.name) + "Level", "0", {60, y}, {80, 32});
    y -= 40;
  }
  GameObject* turn = Child(*panel, "AutoRotate");
  Place(*turn, {0, -82}, {260, 32});
  Localized(AddText(*turn, "Text", ""), "garage.autoTurn");
  auto* toggle = turn->AddComponent<Toggle>();
  // The toggle is set to off silently and before its listener is added, so building the panel does
  // not call ToggleAutoRotation.
  toggle->SetIsOnWithoutNotify(false);
  // The lambda captures nothing, because the function it calls is static and needs no menu object.
  toggle->onValueChanged.AddListener([](bool on) { CustomizationCanvas::ToggleAutoRotation(on); });
  return panel;
}

// The coin counter: its label and its text.
std::pair<GameObject*, GameObject*> BuildCoins(GameObject& canvas) {
  GameObject* coins = Child(canvas, "GarageCoins");
  Text* label = Localized(Label(*coins, "CoinsLabel", "", {1140, 702}, {100, 30}), "common.coins");
  auto* counter = coins->AddComponent<MoneyScript>();
  counter->moneytxt = Label(*coins, "CoinsText", "0", {1225, 702}, {70, 30});
  return {&label->gameObject(), &counter->moneytxt->gameObject()};
}

}  // namespace

GarageCustomization BuildGarageCustomization(TuningShopSession* session) {
  // The manager gets an object of its own outside the canvas, so it is not held inactive with the
  // menu while the panels are built.
  auto* manager = GameObject::Create("CustomizationManager")->AddComponent<CustomizationManager>();

  GameObject* canvas = GameObject::Create("CustomizationCanvas");
  canvas->SetActive(false);  // the menu wakes once everything is set
  canvas->AddComponent<Canvas>();
  auto* menu = canvas->AddComponent<CustomizationCanvas>();
  menu->customizationManager = manager;

  // One row describes a whole category: its caption, the menu field that keeps its button, and the
  // menu method that a press selects.
  struct Category {
    const char* name;
    const char* caption;
    Ref<Button> CustomizationCanvas::*button;
    void (CustomizationCanvas::*select)();
  };
  const Category categories[] = {
      {"PaintCategory", "garage.paintCategory", &CustomizationCanvas::bodyPaintButton, &CustomizationCanvas::SelectColor},
      {"RimColorCategory", "garage.rimCategory", &CustomizationCanvas::rimColorButton, &CustomizationCanvas::SelectWheelColor},
      {"WheelSizeCategory", "garage.wheelCategory", &CustomizationCanvas::rimButton, &CustomizationCanvas::SelectWheels},
      {"UpgradesCategory", "garage.upgrades", &CustomizationCanvas::upgradeButton, &CustomizationCanvas::SelectUpgrades},
      {"PlatesCategory", "garage.platesCategory", &CustomizationCanvas::platesButton, &CustomizationCanvas::SelectPlates},
  };
  GameObject* row = Child(*canvas, "CategoryRow");
  float x = 420;  // the layout puts them in a row along the top
  for (const Category& category : categories) {
    Button* button = Localized(PlacedButton(*row, category.name, "", {x, 690}, {128, 40}), category.caption);
    menu->*category.button = button;
    auto* press = button->gameObject().AddComponent<CustomizationCategoryButton>();
    // The component stores the menu and the method to call on it, so the same class serves every
    // category.
    press->menu = menu;
    press->select = category.select;
    button->onClick.AddListener(press, &CustomizationCategoryButton::Press);
    // Buttons are 128 wide and 136 apart, which leaves gaps of 8: they stand at 420, 556, 692, 828
    // and 964.
    x += 136;
  }

  // The stations sit on an object that is always active, so they start with the garage and not
  // only once their panel is first opened.
  GameObject* stations = Child(*canvas, "Stations");
  // The stations object must exist before these calls, since three of the four builders add a
  // component to it. Each panel returned is kept in the menu's field for that category.
  menu->colorClass = BuildPaintPanel(*canvas, *menu, *stations, *manager, session);
  menu->wheelColorClass = BuildRimPanel(*canvas, *menu, *stations, *manager);
  menu->wheelClass = BuildWheelSizePanel(*canvas, *menu, *stations);
  menu->upgradesClass = BuildUpgradesPanel(*canvas, *menu);
  const auto [coinsLabel, coinsText] = BuildCoins(*canvas);
  // Keep this after all the wiring above: the menu, the stations and the button components all lie
  // under this canvas and wake with it.
  canvas->SetActive(true);
  // The values are matched to the result's fields by position, so their order must follow the
  // struct's declaration.
  return {canvas, menu, row, coinsLabel, coinsText};
}

}  // namespace cc
