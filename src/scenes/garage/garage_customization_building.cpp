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

namespace cc {
namespace {

constexpr Color kButtonColor{0.24f, 0.3f, 0.46f, 1};
constexpr Color kPanelColor{1, 1, 1, 0.82f};
constexpr float kPanelX = 500;  // between the tuning column and the plate and body kit rows
constexpr Vector2 kPanelSize{400, 330};
constexpr float kColumnX = 100;  // the panel's right column, beside the picker
constexpr Vector2 kControl{180, 40};
constexpr std::int32_t kRandomPaintPrice = 300;

Text* Label(GameObject& parent, const std::string& name, const std::string& text, Vector2 at, Vector2 size,
            TextAnchor alignment = TextAnchor::MiddleLeft) {
  Text* label = AddText(parent, name, text);
  label->alignment = alignment;
  Place(label->gameObject(), at, size);
  return label;
}

Button* PlacedButton(GameObject& parent, const std::string& name, const std::string& caption, Vector2 at, Vector2 size) {
  Button* button = AddButton(parent, name, caption);
  Place(button->gameObject(), at, size);
  if (auto* text = button->GetComponentInChildren<Text>()) text->color = Color::White();
  button->gameObject().AddComponent<Image>()->color = kButtonColor;
  return button;
}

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
  Place(*object, {-98, -10}, {184, 250});
  auto* picker = object->AddComponent<ColorPicker>();
  picker->SetColorWithoutNotify(start);
  return picker;
}

GameObject* Panel(GameObject& canvas, const std::string& name, const std::string& titleKey) {
  GameObject* panel = Child(canvas, name);
  Place(*panel, {kPanelX, 40 + kPanelSize.y / 2}, kPanelSize);
  auto* backdrop = panel->AddComponent<Image>();
  backdrop->color = kPanelColor;
  backdrop->raycastTarget = false;
  Localized(Label(*panel, "Title", "", {0, kPanelSize.y / 2 - 22}, {kPanelSize.x - 20, 32}, TextAnchor::MiddleCenter), titleKey);
  panel->SetActive(false);
  return panel;
}

// The smoothness the car was stored with, so the slider starts where the car is.
float StoredSmoothness(CustomizationManager& manager) {
  CustomizationLoadout loadout;
  if (CustomizationApplier* car = manager.currentVehicle(); car != nullptr && PlayerPrefs::HasKey(car->storageKey()))
    if (auto stored = CustomizationLoadout::FromJsonText(PlayerPrefs::GetString(car->storageKey())))
      loadout = stored.value();
  return loadout.smoothness;
}

GameObject* BuildPaintPanel(GameObject& canvas, GameObject& stations, CustomizationManager& manager,
                            TuningShopSession* session) {
  GameObject* panel = Panel(canvas, "PaintPanel", "garage.paintPanel");
  auto* painter = stations.AddComponent<BodyPainter>();
  painter->customizationManager = &manager;
  painter->shopSession = session;
  painter->picker = PlacedPicker(*panel, "BodyColorPicker", Color::White());

  const float x = kColumnX;
  Localized(Label(*panel, "SmoothnessLabel", "", {x, 105}, {kControl.x, 28}), "garage.smoothness");
  Slider* smoothness = PlacedSlider(*panel, "SmoothnessSlider", {x, 75}, 0, 1, StoredSmoothness(manager));
  painter->metallicSlider = smoothness;
  smoothness->onValueChanged.AddListener(painter, &BodyPainter::ChangeValue);
  Localized(Label(*panel, "PaintPrice", "", {x, 40}, {kControl.x, 28}), "common.price", {FormatMoney(painter->paintPrice)});
  painter->buyButton = Localized(PlacedButton(*panel, "PaintBuy", "", {x, 0}, kControl), "common.buy");
  painter->cancelButton = Localized(PlacedButton(*panel, "PaintCancel", "", {x, -48}, kControl), "common.undo");

  // The random colour tool, bought once with coins.
  Button* tool = Localized(PlacedButton(*panel, "RandomPaint", "", {x, -100}, kControl), "garage.randomColour");
  auto* randomPaint = tool->gameObject().AddComponent<RandomPaintTool>();
  randomPaint->picker = painter->picker;
  tool->onClick.AddListener(randomPaint, &RandomPaintTool::Paint);
  auto* shop = tool->gameObject().AddComponent<TuningShop>();
  shop->ToolName = "RandomPaint";
  shop->price = kRandomPaintPrice;
  Button* lock = Localized(PlacedButton(*panel, "RandomPaintLock", "", {x, -100}, kControl), "garage.unlock");
  lock->GetComponent<Image>()->color = {0.45f, 0.32f, 0.12f, 1};
  shop->block = &lock->gameObject();
  shop->blockPrice = Label(*panel, "RandomPaintPrice", "", {x + 68, -100}, {40, 40});
  lock->onClick.AddListener(shop, &TuningShop::OnButtonDown);
  return panel;
}

GameObject* BuildRimPanel(GameObject& canvas, GameObject& stations, CustomizationManager& manager) {
  GameObject* panel = Panel(canvas, "RimColorPanel", "garage.rimPanel");
  auto* station = stations.AddComponent<PaintWheelManager>();
  station->customizationManager = &manager;
  station->picker = PlacedPicker(*panel, "RimColorPicker", Color::White());
  Localized(PlacedButton(*panel, "BlackRims", "", {kColumnX, 0}, kControl), "garage.blackRims")
      ->onClick.AddListener(station, &PaintWheelManager::onChangeColor);
  return panel;
}

GameObject* BuildWheelSizePanel(GameObject& canvas, GameObject& stations) {
  GameObject* panel = Panel(canvas, "WheelSizePanel", "garage.wheelSizePanel");
  auto* center = stations.AddComponent<TuningCenter>();
  struct Row {
    const char* name;
    const char* label;
    Ref<Slider> TuningCenter::*slider;
  };
  const Row rows[] = {{"FrontRadiusSlider", "garage.frontRadius", &TuningCenter::frontRadiusSlider},
                      {"FrontWidthSlider", "garage.frontWidth", &TuningCenter::frontWidthSlider},
                      {"RearRadiusSlider", "garage.rearRadius", &TuningCenter::rearRadiusSlider},
                      {"RearWidthSlider", "garage.rearWidth", &TuningCenter::rearWidthSlider}};
  float y = 90;
  for (const Row& row : rows) {
    Localized(Label(*panel, std::string(row.name) + "Label", "", {-95, y}, {190, 32}), row.label);
    center->*row.slider = PlacedSlider(*panel, row.name, {kColumnX, y}, 0, 1, 0);
    y -= 55;
  }
  return panel;
}

GameObject* BuildUpgradesPanel(GameObject& canvas, CustomizationCanvas& menu) {
  GameObject* panel = Panel(canvas, "UpgradesPanel", "garage.upgrades");
  struct Row {
    const char* name;
    const char* label;
    Ref<Text> CustomizationCanvas::*level;
  };
  const Row rows[] = {{"Engine", "garage.engine", &CustomizationCanvas::speedUpgradeLevel},
                      {"Handling", "garage.handling", &CustomizationCanvas::handlingUpgradeLevel},
                      {"Brakes", "garage.brakes", &CustomizationCanvas::brakeUpgradeLevel}};
  float y = 90;
  for (const Row& row : rows) {
    Localized(Label(*panel, std::string(row.name) + "Label", "", {-120, y}, {200, 32}), row.label);
    menu.*row.level = Label(*panel, std::string(row.name) + "Level", "0", {60, y}, {80, 32});
    y -= 45;
  }
  GameObject* turn = Child(*panel, "AutoRotate");
  Place(*turn, {0, -80}, {260, 32});
  Localized(AddText(*turn, "Text", ""), "garage.autoTurn");
  auto* toggle = turn->AddComponent<Toggle>();
  toggle->SetIsOnWithoutNotify(false);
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
  auto* manager = GameObject::Create("CustomizationManager")->AddComponent<CustomizationManager>();

  GameObject* canvas = GameObject::Create("CustomizationCanvas");
  canvas->SetActive(false);  // the menu wakes once everything is set
  canvas->AddComponent<Canvas>();
  auto* menu = canvas->AddComponent<CustomizationCanvas>();
  menu->customizationManager = manager;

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
  };
  GameObject* row = Child(*canvas, "CategoryRow");
  float x = kPanelX - 204;  // four buttons over the panel
  for (const Category& category : categories) {
    Button* button = Localized(PlacedButton(*row, category.name, "", {x, 655}, {128, 40}), category.caption);
    menu->*category.button = button;
    auto* press = button->gameObject().AddComponent<CustomizationCategoryButton>();
    press->menu = menu;
    press->select = category.select;
    button->onClick.AddListener(press, &CustomizationCategoryButton::Press);
    x += 136;
  }

  // The stations sit on an object that is always active, so they start with the garage and not
  // only once their panel is first opened.
  GameObject* stations = Child(*canvas, "Stations");
  menu->colorClass = BuildPaintPanel(*canvas, *stations, *manager, session);
  menu->wheelColorClass = BuildRimPanel(*canvas, *stations, *manager);
  menu->wheelClass = BuildWheelSizePanel(*canvas, *stations);
  menu->upgradesClass = BuildUpgradesPanel(*canvas, *menu);
  const auto [coinsLabel, coinsText] = BuildCoins(*canvas);
  canvas->SetActive(true);
  return {canvas, menu, row, coinsLabel, coinsText};
}

}  // namespace cc
