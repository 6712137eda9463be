/*
 * Two separate paths run here: every frame the category buttons are matched against the managers
 * found on the current vehicle, and button presses swap panels. The Select methods hand their
 * panel, with a buy window where there is one, to ChooseClass, which records it in currentClass so
 * that the next choice knows what to hide. Colours are not touched by a selection: the caller runs
 * CheckButtonColors afterwards, and orgButtonColor, read in Awake, is the resting colour it falls
 * back to. The camera and exit handlers keep no state and look up their target on each call.
 */
#include "garage/customization_canvas.h"

#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

namespace {
void SetShown(const Ref<Button>& button, bool shown) {
  if (Button* b = button.get()) b->gameObject().SetActive(shown);
}

// Null is accepted, which lets CheckButtonColors(nullptr) reset the buttons without highlighting
// one.
void SetImageColor(Button* button, Color color) {
  if (button == nullptr) return;
  if (auto* image = button->GetComponent<Image>()) image->color = color;
}

void ShowLevel(const Ref<Text>& text, int level) {
  if (Text* t = text.get()) t->text = FormatNumber(static_cast<double>(level), "F0");
}
}  // namespace

void CustomizationCanvas::Awake() {
  // The paint button's colour serves as the resting colour for all the buttons. Without that
  // button or its image, orgButtonColor keeps the value it already had.
  if (Button* paint = bodyPaintButton.get())
    if (auto* image = paint->GetComponent<Image>()) orgButtonColor = image->color;
}

void CustomizationCanvas::Update() { UpdateButtons(); }

void CustomizationCanvas::UpdateButtons() {
  // Tried again on each frame while the reference is empty, so a manager that turns up later is
  // still picked up.
  if (!customizationManager) customizationManager = CustomizationManager::Instance();
  CustomizationManager* manager = customizationManager.get();
  CustomizationApplier* car = manager != nullptr ? manager->currentVehicle() : nullptr;
  if (car == nullptr) {
    for (const Ref<Button>* button : {&upgradeButton, &spoilersButton, &customizationButton, &sirensButton, &rimButton,
                                      &rimColorButton, &bodyPaintButton})
      if (Button* b = button->get()) b->setInteractable(false);
    return;
  }
  CustomizationUpgradeManager* upgrades = car->upgradeManager.get();
  SetShown(upgradeButton, upgrades != nullptr);
  // The level texts are refreshed only when the car has upgrades and the upgrade button is set;
  // ShowLevel skips a text that is not set.
  if (upgrades != nullptr && upgradeButton) {
    ShowLevel(speedUpgradeLevel, upgrades->engineLevel);
    ShowLevel(handlingUpgradeLevel, upgrades->handlingLevel);
    ShowLevel(brakeUpgradeLevel, upgrades->brakeLevel);
  }
  SetShown(spoilersButton, car->spoilerManager.get() != nullptr);
  SetShown(sirensButton, car->sirenManager.get() != nullptr);
  // One wheel manager decides both rim buttons, so they appear and vanish together.
  const bool wheels = car->wheelManager.get() != nullptr;
  SetShown(rimButton, wheels);
  SetShown(rimColorButton, wheels);
  SetShown(bodyPaintButton, car->paintManager.get() != nullptr);
}

void CustomizationCanvas::ChooseClass(GameObject* panel, GameObject* buyWindow) {
  // Pressing the category that is already open does not switch its panel off and on again. A null
  // panel differs from any open one, so it closes that one and leaves none recorded.
  if (GameObject* open = currentClass.get(); open != nullptr && open != panel) open->SetActive(false);
  if (panel != nullptr) panel->SetActive(true);
  currentClass = panel;
  // Overwritten even with null, so a buy window from the previous category does not stay recorded
  // beside a panel that has none.
  currentBuyWindow = buyWindow;
}

void CustomizationCanvas::CloseClass() {
  if (GameObject* open = currentClass.get()) open->SetActive(false);
  currentClass = nullptr;
  currentBuyWindow = nullptr;
  CheckButtonColors(nullptr);
  // CheckButtonColors does not cover the rim colour button, so it needs its own reset here.
  SetImageColor(rimColorButton.get(), orgButtonColor);
}

void CustomizationCanvas::CheckButtonColors(Button* activeButton) {
  for (const Ref<Button>* button : {&bodyPaintButton, &rimButton, &customizationButton, &upgradeButton, &decalsButton,
                                    &neonsButton, &spoilersButton, &sirensButton, &platesButton})
    SetImageColor(button->get(), orgButtonColor);
  // Must follow the loop: the active button is usually one of those just reset and would lose its
  // highlight in the other order.
  SetImageColor(activeButton, kActiveButtonColor);
}

void CustomizationCanvas::SelectColor() { ChooseClass(colorClass.get(), colorBuyWindow.get()); }
void CustomizationCanvas::SelectWheels() { ChooseClass(wheelClass.get(), WheelBuyWindow.get()); }
void CustomizationCanvas::SelectWheelColor() { ChooseClass(wheelColorClass.get(), WheelColorBuyWindow.get()); }
void CustomizationCanvas::SelectModification() { ChooseClass(modificationClass.get(), nullptr); }
void CustomizationCanvas::SelectUpgrades() { ChooseClass(upgradesClass.get(), nullptr); }
void CustomizationCanvas::SelectDecals() { ChooseClass(decalsClass.get(), nullptr); }
void CustomizationCanvas::SelectNeons() { ChooseClass(neonsClass.get(), nullptr); }
void CustomizationCanvas::SelectSpoiler() { ChooseClass(spoilerClass.get(), nullptr); }
void CustomizationCanvas::SelectSiren() { ChooseClass(sirenClass.get(), MigalkaBuyWindow.get()); }
void CustomizationCanvas::SelectFrontLights() { ChooseClass(lightsFrontClass.get(), FLightBuyWindow.get()); }
void CustomizationCanvas::SelectBackLights() { ChooseClass(lightsBackClass.get(), BlightBuyWindow.get()); }
void CustomizationCanvas::SelectFrontFacelift() { ChooseClass(FrontFaceliftClass.get(), OblisvokaBuyWindow.get()); }
void CustomizationCanvas::SelectNomer() { ChooseClass(nomerClass.get(), NomerBuyWindow.get()); }
void CustomizationCanvas::SelectNomerPUTT() { ChooseClass(nomerPUTTClass.get(), nullptr); }
void CustomizationCanvas::SelectPlates() { ChooseClass(platesClass.get(), nullptr); }

void CustomizationCanvas::ToggleAutoRotation(bool state) {
  // The camera is searched for on each call, so there is no reference to keep up to date; without
  // a camera the call does nothing.
  if (auto* camera = FindObjectOfType<ShowroomCamera>()) camera->ToggleAutoRotation(state);
}

void CustomizationCanvas::SetHorizontal(float value) {
  if (auto* camera = FindObjectOfType<ShowroomCamera>()) camera->SetHorizontal(value);
}

void CustomizationCanvas::SetVertical(float value) {
  if (auto* camera = FindObjectOfType<ShowroomCamera>()) camera->SetVertical(value);
}

void CustomizationCanvas::DisableCustomization() {
  if (CustomizationDemo* demo = CustomizationDemo::Instance()) demo->DisableCustomization();
}

}  // namespace cc
