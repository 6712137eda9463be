#include "scenes/garage/garage_plates_and_kits.h"

#include <string>

#include "garage/tuning_shop_session.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "plates/car_plates_and_kits.h"
#include "plates/plate_cell_labels.h"
#include "plates/plate_preview_text.h"
#include "plates/rear_plate_view.h"
#include "plates/tuning_manager.h"
#include "plates/uzb_digit.h"
#include "plates/variant_shop_panel.h"
#include "platform/ui/canvas_units_placement.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

// The editor screen in window pixels: its centre, and how the canvas units of its moving
// buttons shrink onto it.
constexpr Vector2 kEditorSize{460, 240};
constexpr Vector2 kCanvasScale{0.6f, 0.17f};
constexpr Vector2 kButton{46, 36};
constexpr Vector2 kPartRow{540, 36};

Button* PlacedButton(GameObject& parent, const std::string& name, const std::string& caption, Vector2 at,
                     Vector2 size = kButton) {
  Button* button = AddButton(parent, name, caption);
  Place(button->gameObject(), at, size);
  return button;
}

Text* PlacedText(GameObject& parent, const std::string& name, const std::string& initial, Vector2 at, Vector2 size,
                 int fontSize = kLabelFontSize) {
  Text* text = AddText(parent, name, initial, fontSize);
  text->alignment = TextAnchor::MiddleCenter;
  Place(text->gameObject(), at, size);
  return text;
}

// A button whose place follows its canvas-unit position (the layouts move it).
Button* MovingButton(GameObject& parent, const std::string& name, const std::string& caption, Vector3 canvasAt) {
  Button* button = PlacedButton(parent, name, caption, {});
  button->transform().setLocalPosition(canvasAt);
  button->gameObject().AddComponent<CanvasUnitsPlacement>()->scale = kCanvasScale;
  return button;
}

struct PlateEditor {
  GameObject* screen;
  GameObject* station;  // the editor's volume over the rear plate
};

PlateEditor BuildPlateEditor(GameObject& panel, GameObject& car, TuningShopSession* session) {
  GameObject* screen = Child(panel, "PlateEditor");
  // The editor's pieces measure from its centre, so that stays its pivot.
  Pin(*screen, {0, 0.5f}, {0.5f, 0.5f}, {kEditorSize.x / 2 + 8, -2}, kEditorSize);
  Localized(PlacedText(*screen, "Title", "", {-120, 108}, {200, 26}), "garage.plate");

  // The editor's volume stands over the rear plate, where the car's plate sensor is.
  GameObject* station = GameObject::Create("PlateStation");
  auto* editor = station->AddComponent<TuningManager>();
  editor->shopSession = session;
  if (UzbDigit* digits = car.GetComponentInChildren<UzbDigit>(true))
    if (GameObject* sensor = digits->plateSensor.get()) {
      station->transform().setPosition(sensor->transform().position());
      if (auto* box = sensor->GetComponent<BoxCollider>()) box->setEnabled(true);
    }
  auto* volume = station->AddComponent<BoxCollider>();
  // Thin like the sensor: the car's body, which carries no plate, must not reach it as well.
  volume->setSize({0.8f, 0.4f, 0.012f});
  volume->setIsTrigger(true);
  volume->setEnabled(false);  // the editor switches it on once the scene has started
  // A body that carries the plate to the volume; weightless, so the car stands still on the floor
  // mesh. (A kinematic body would not reach a volume that stands still.)
  if (car.GetComponent<Rigidbody>() == nullptr) car.AddComponent<Rigidbody>()->setUseGravity(false);

  GameObject* holder = Child(*screen, "DigitHolder");
  Place(*holder, {}, {200, 100});
  holder->transform().setLocalPosition({64, 19, 0});  // the FZ layout a new plate has
  holder->AddComponent<CanvasUnitsPlacement>()->scale = kCanvasScale;
  editor->DigitHolderForUR = holder;
  for (int i = 0; i < 3; ++i) {
    const float x = -56.0f + 56.0f * static_cast<float>(i);
    editor->incrementButtons.emplace_back(PlacedButton(*holder, "DigitUp" + std::to_string(i), "▲", {x, 64}));
    editor->decrementButtons.emplace_back(PlacedButton(*holder, "DigitDown" + std::to_string(i), "▼", {x, -55}));
  }
  editor->letterIncrementButtons.emplace();
  editor->letterDecrementButtons.emplace();
  for (int i = 0; i < 2; ++i) {
    const float x = 170.0f + 56.0f * static_cast<float>(i);
    editor->letterIncrementButtons->emplace_back(PlacedButton(*screen, "LetterUp" + std::to_string(i), "▲", {x, 67}));
    editor->letterDecrementButtons->emplace_back(PlacedButton(*screen, "LetterDown" + std::to_string(i), "▼", {x, -52}));
  }
  editor->letterIncrementButtons->emplace_back(MovingButton(*screen, "LetterUp2", "▲", {-183, 410, 0}));
  editor->letterDecrementButtons->emplace_back(MovingButton(*screen, "LetterDown2", "▼", {-183, -288, 0}));
  editor->IncrRegion = PlacedButton(*screen, "RegionUp", "▲", {-196, 67});
  editor->DecrRegion = PlacedButton(*screen, "RegionDown", "▼", {-196, -52});

  // The whole plate as one line beside the title, and each character under the arrows that
  // change it.
  auto* preview = screen->AddComponent<PlatePreviewText>();
  preview->text = PlacedText(*screen, "PlateText", "", {90, 108}, {220, 26});
  preview->editor = editor;
  auto* cells = screen->AddComponent<PlateCellLabels>();
  cells->editor = editor;
  cells->row = 6;
  for (int i = 0; i < 3; ++i) cells->digitCells.emplace_back(PlacedText(*screen, "DigitCell" + std::to_string(i), "", {}, {44, 40}, 30));
  for (int i = 0; i < 3; ++i) cells->letterCells.emplace_back(PlacedText(*screen, "LetterCell" + std::to_string(i), "", {}, {44, 40}, 30));
  cells->regionCell = PlacedText(*screen, "RegionCell", "", {}, {60, 40}, 30);

  editor->URnomer = PlacedButton(*screen, "UR", "UR", {-150, -100}, {70, 32});
  editor->FZnomer = PlacedButton(*screen, "FZ", "FZ", {-70, -100}, {70, 32});
  // The layout the plate has is marked, so a press shows which one is on.
  for (Button* layout : {editor->URnomer.get(), editor->FZnomer.get()}) {
    layout->gameObject().AddComponent<Image>()->color = TuningManager::kOtherLayoutTint;
    if (Text* caption = layout->gameObject().GetComponentInChildren<Text>(true)) caption->color = Color::White();
  }
  editor->confirmButton =
      Localized(PlacedButton(*screen, "PlateBuy", "", {60, -100}, {140, 32}), "common.buyFor", {FormatMoney(editor->totalTuningPrice)});
  editor->cancelButton = Localized(PlacedButton(*screen, "PlateCancel", "", {190, -100}, {100, 32}), "garage.cancelShort");
  return {screen, station};
}

// The button that brings the main camera to the rear plate and back.
GameObject* BuildRearView(GameObject& canvas, GameObject& car, GameObject& plateStation) {
  Button* toggle = Localized(PlacedButton(canvas, "RearPlateView", "", {640, 700}, {180, 32}), "garage.plateView");
  auto* view = toggle->gameObject().AddComponent<RearPlateView>();
  view->car = &car;
  view->plateStation = &plateStation;
  toggle->onClick.AddListener(view, &RearPlateView::Toggle);
  return &toggle->gameObject();
}

template <class Panel>
void BuildPartPanel(GameObject& parent, const std::string& name, const std::string& titleKey, int index, bool paid) {
  // Down the panel's right side under its close button, one row a part.
  GameObject* row = Child(parent, name);
  Pin(*row, {1, 1}, {0.5f, 0.5f}, {-12 - kPartRow.x / 2, -62 - 44.0f * static_cast<float>(index)}, kPartRow);
  Localized(PlacedText(*row, "Title", "", {-205, 0}, {190, 32}), titleKey)->alignment = TextAnchor::MiddleRight;
  auto* panel = row->AddComponent<Panel>();
  panel->upButton = PlacedButton(*row, "Up", "▲", {-85, 0});
  panel->downButton = PlacedButton(*row, "Down", "▼", {-35, 0});
  if (paid) {
    panel->confirmButton = Localized(PlacedButton(*row, "Buy", "", {70, 0}, {140, 32}), "common.buyFor", {FormatMoney(panel->upgradePrice)});
    panel->cancelButton = Localized(PlacedButton(*row, "Cancel", "", {195, 0}, {100, 32}), "garage.cancelShort");
  }
}

}  // namespace

GaragePlateCorner BuildGaragePlateAndKitPanels(GameObject& canvas, GameObject& car, TuningShopSession* session) {
  GameObject* panel = Child(canvas, "PlatesAndKitsPanel");
  auto* backdrop = panel->AddComponent<Image>();
  backdrop->color = {1, 1, 1, 0.82f};
  backdrop->raycastTarget = false;
  const PlateEditor editor = BuildPlateEditor(*panel, car, session);
  GameObject* rearView = BuildRearView(canvas, car, *editor.station);
  int row = 0;
  if (car.GetComponentInChildren<SetActiveNomer>(true) != nullptr)
    BuildPartPanel<NomerManager>(*panel, "PlateHolderPanel", "garage.plateHolder", row++, false);
  if (car.GetComponentInChildren<frontLightsScripts>(true) != nullptr)
    BuildPartPanel<frontLightManager>(*panel, "FrontLightsPanel", "garage.frontLights", row++, true);
  if (car.GetComponentInChildren<BackLightScript>(true) != nullptr)
    BuildPartPanel<BackLightManager>(*panel, "RearLightsPanel", "garage.rearLights", row++, true);
  if (car.GetComponentInChildren<OblisovkaTuning>(true) != nullptr)
    BuildPartPanel<OblisManager>(*panel, "BodyKitPanel", "garage.bodyKit", row++, true);
  return {panel, editor.screen, rearView};
}

}  // namespace cc
