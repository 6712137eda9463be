#include "scenes/garage/garage_customization_building.h"

#include <string>

#include "garage/body_painter.h"
#include "garage/customization_canvas.h"
#include "garage/paint_wheel_manager.h"
#include "garage/tuning_center.h"
#include "garage/tuning_shop.h"
#include "garage/tuning_shop_session.h"
#include "platform/core/random.h"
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

GameObject* Panel(GameObject& canvas, const std::string& name, const std::string& title) {
  GameObject* panel = Child(canvas, name);
  Place(*panel, {kPanelX, 40 + kPanelSize.y / 2}, kPanelSize);
  auto* backdrop = panel->AddComponent<Image>();
  backdrop->color = kPanelColor;
  backdrop->raycastTarget = false;
  Label(*panel, "Title", title, {0, kPanelSize.y / 2 - 22}, {kPanelSize.x - 20, 32}, TextAnchor::MiddleCenter);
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

// The stations sit on an object that is always active, so they start with the garage and not
// only once their panel is first opened.
GameObject& Stations(GameObject& canvas) {
  if (Transform* found = canvas.transform().Find("Stations")) return found->gameObject();
  return *Child(canvas, "Stations");
}

GameObject* BuildPaintPanel(GameObject& canvas, CustomizationManager& manager, TuningShopSession* session) {
  GameObject* panel = Panel(canvas, "PaintPanel", "Покраска кузова");
  auto* painter = Stations(canvas).AddComponent<BodyPainter>();
  painter->customizationManager = &manager;
  painter->shopSession = session;
  painter->picker = PlacedPicker(*panel, "BodyColorPicker", Color::White());

  const float x = kColumnX;
  Label(*panel, "SmoothnessLabel", "Гладкость", {x, 105}, {kControl.x, 28});
  Slider* smoothness = PlacedSlider(*panel, "SmoothnessSlider", {x, 75}, 0, 1, StoredSmoothness(manager));
  painter->metallicSlider = smoothness;
  const Ref<BodyPainter> station(painter);
  smoothness->onValueChanged.AddListener([station](float) {
    if (station) station->ChangeValue();
  });
  Label(*panel, "PaintPrice", "Цена: " + std::to_string(painter->paintPrice), {x, 40}, {kControl.x, 28});
  painter->buyButton = PlacedButton(*panel, "PaintBuy", "Купить", {x, 0}, kControl);
  painter->cancelButton = PlacedButton(*panel, "PaintCancel", "Отменить", {x, -48}, kControl);

  // The random colour tool, bought once with coins.
  Button* tool = PlacedButton(*panel, "RandomPaint", "Случайный цвет", {x, -100}, kControl);
  const Ref<ColorPicker> picker = painter->picker;
  tool->onClick.AddListener([picker] {
    if (ColorPicker* p = picker.get()) p->setColor(Color::HSVToRGB(Random::Range(0.0f, 1.0f), Random::Range(0.5f, 1.0f), Random::Range(0.4f, 1.0f)));
  });
  auto* shop = tool->gameObject().AddComponent<TuningShop>();
  shop->ToolName = "RandomPaint";
  shop->price = kRandomPaintPrice;
  Button* lock = PlacedButton(*panel, "RandomPaintLock", "Открыть:", {x, -100}, kControl);
  lock->GetComponent<Image>()->color = {0.45f, 0.32f, 0.12f, 1};
  shop->block = &lock->gameObject();
  shop->blockPrice = Label(*panel, "RandomPaintPrice", "", {x + 68, -100}, {40, 40});
  const Ref<TuningShop> unlock(shop);
  lock->onClick.AddListener([unlock] {
    if (unlock) unlock->OnButtonDown();
  });
  return panel;
}

GameObject* BuildRimPanel(GameObject& canvas, CustomizationManager& manager) {
  GameObject* panel = Panel(canvas, "RimColorPanel", "Цвет дисков (бесплатно)");
  auto* station = Stations(canvas).AddComponent<PaintWheelManager>();
  station->customizationManager = &manager;
  station->picker = PlacedPicker(*panel, "RimColorPicker", Color::White());
  const Ref<PaintWheelManager> rims(station);
  PlacedButton(*panel, "BlackRims", "Чёрные диски", {kColumnX, 0}, kControl)->onClick.AddListener([rims] {
    if (rims) rims->onChangeColor();
  });
  return panel;
}

GameObject* BuildWheelSizePanel(GameObject& canvas) {
  GameObject* panel = Panel(canvas, "WheelSizePanel", "Размер колёс");
  auto* center = Stations(canvas).AddComponent<TuningCenter>();
  struct Row {
    const char* name;
    const char* label;
    Ref<Slider> TuningCenter::*slider;
  };
  const Row rows[] = {{"FrontRadiusSlider", "Радиус спереди", &TuningCenter::frontRadiusSlider},
                      {"FrontWidthSlider", "Ширина спереди", &TuningCenter::frontWidthSlider},
                      {"RearRadiusSlider", "Радиус сзади", &TuningCenter::rearRadiusSlider},
                      {"RearWidthSlider", "Ширина сзади", &TuningCenter::rearWidthSlider}};
  float y = 90;
  for (const Row& row : rows) {
    Label(*panel, std::string(row.name) + "Label", row.label, {-95, y}, {190, 32});
    center->*row.slider = PlacedSlider(*panel, row.name, {kColumnX, y}, 0, 1, 0);
    y -= 55;
  }
  return panel;
}

GameObject* BuildUpgradesPanel(GameObject& canvas, CustomizationCanvas& menu) {
  GameObject* panel = Panel(canvas, "UpgradesPanel", "Улучшения");
  struct Row {
    const char* label;
    Ref<Text> CustomizationCanvas::*level;
  };
  const Row rows[] = {{"Двигатель", &CustomizationCanvas::speedUpgradeLevel},
                      {"Управление", &CustomizationCanvas::handlingUpgradeLevel},
                      {"Тормоза", &CustomizationCanvas::brakeUpgradeLevel}};
  float y = 90;
  for (const Row& row : rows) {
    Label(*panel, std::string(row.label) + "Label", row.label, {-120, y}, {200, 32});
    menu.*row.level = Label(*panel, std::string(row.label) + "Level", "0", {60, y}, {80, 32});
    y -= 45;
  }
  GameObject* turn = Child(*panel, "AutoRotate");
  Place(*turn, {0, -80}, {260, 32});
  AddText(*turn, "Text", "Автоповорот камеры");
  auto* toggle = turn->AddComponent<Toggle>();
  toggle->SetIsOnWithoutNotify(false);
  toggle->onValueChanged.AddListener([](bool on) { CustomizationCanvas::ToggleAutoRotation(on); });
  return panel;
}

void BuildCoins(GameObject& canvas) {
  GameObject* coins = Child(canvas, "GarageCoins");
  Label(*coins, "CoinsLabel", "Монеты:", {1140, 702}, {100, 30});
  auto* counter = coins->AddComponent<MoneyScript>();
  counter->moneytxt = Label(*coins, "CoinsText", "0", {1225, 702}, {70, 30});
}

}  // namespace

void BuildGarageCustomization(TuningShopSession* session) {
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
      {"PaintCategory", "Покраска", &CustomizationCanvas::bodyPaintButton, &CustomizationCanvas::SelectColor},
      {"RimColorCategory", "Цвет дисков", &CustomizationCanvas::rimColorButton, &CustomizationCanvas::SelectWheelColor},
      {"WheelSizeCategory", "Колёса", &CustomizationCanvas::rimButton, &CustomizationCanvas::SelectWheels},
      {"UpgradesCategory", "Улучшения", &CustomizationCanvas::upgradeButton, &CustomizationCanvas::SelectUpgrades},
  };
  GameObject* row = Child(*canvas, "CategoryRow");
  const Ref<CustomizationCanvas> owner(menu);
  float x = kPanelX - 204;  // four buttons over the panel
  for (const Category& category : categories) {
    Button* button = PlacedButton(*row, category.name, category.caption, {x, 655}, {128, 40});
    menu->*category.button = button;
    const auto select = category.select;
    const Ref<Button> pressed(button);
    button->onClick.AddListener([owner, select, pressed] {
      if (CustomizationCanvas* m = owner.get()) {
        (m->*select)();
        m->CheckButtonColors(pressed.get());
        // The menu resets its own set of buttons; the rim colour one is not among them.
        if (Button* rimColour = m->rimColorButton.get(); rimColour != nullptr && rimColour != pressed.get())
          if (auto* image = rimColour->GetComponent<Image>()) image->color = m->orgButtonColor;
      }
    });
    x += 136;
  }

  menu->colorClass = BuildPaintPanel(*canvas, *manager, session);
  menu->wheelColorClass = BuildRimPanel(*canvas, *manager);
  menu->wheelClass = BuildWheelSizePanel(*canvas);
  menu->upgradesClass = BuildUpgradesPanel(*canvas, *menu);
  BuildCoins(*canvas);
  canvas->SetActive(true);
}

}  // namespace cc
