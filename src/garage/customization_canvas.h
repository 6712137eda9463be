#pragma once
// The garage's category menu: one button per customisation category, each opening its panel (one
// panel at a time, the pressed button highlighted; the panel's close button shuts it); every
// frame only the categories the current car supports are shown. It also hands the garage's orbit camera controls to the kit's camera.

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Button;
class CustomizationManager;
class Text;

class CustomizationCanvas : public Component {
 public:
  static constexpr Color kActiveButtonColor{0, 1, 0, 1};

  // The category panels.
  Ref<GameObject> colorClass, wheelClass, wheelColorClass, modificationClass, upgradesClass, decalsClass, neonsClass,
      spoilerClass, nomerClass, nomerPUTTClass, lightsFrontClass, lightsBackClass, FrontFaceliftClass, sirenClass,
      platesClass;
  // The category buttons.
  Ref<Button> bodyPaintButton, rimButton, rimColorButton, customizationButton, upgradeButton, decalsButton,
      neonsButton, spoilersButton, sirensButton, nomerButton, frontLightButton, backlightButton, FrontFaceLiftButton,
      NomerPUTTTT, platesButton;
  // Buy windows that belong to some panels; only recorded with the open panel.
  Ref<GameObject> colorBuyWindow, WheelColorBuyWindow, NomerBuyWindow, OblisvokaBuyWindow, FLightBuyWindow,
      BlightBuyWindow, MigalkaBuyWindow, WheelBuyWindow;
  Color orgButtonColor = Color::White();
  Ref<Text> speedUpgradeLevel, handlingUpgradeLevel, brakeUpgradeLevel;
  Ref<GameObject> currentClass;
  Ref<GameObject> currentBuyWindow;
  Ref<CustomizationManager> customizationManager;  // the scene's first when unset

  void Awake() override;
  void Update() override;

  void SelectColor();
  void SelectWheels();
  void SelectWheelColor();
  void SelectModification();
  void SelectUpgrades();
  void SelectDecals();
  void SelectNeons();
  void SelectSpoiler();
  void SelectSiren();
  void SelectFrontLights();
  void SelectBackLights();
  void SelectFrontFacelift();
  void SelectNomer();
  void SelectNomerPUTT();
  void SelectPlates();
  // Shuts the open panel; no category is marked pressed then.
  void CloseClass();

  void ChooseClass(GameObject* panel, GameObject* buyWindow);
  void CheckButtonColors(Button* activeButton);
  static void ToggleAutoRotation(bool state);
  static void SetHorizontal(float value);
  static void SetVertical(float value);
  static void DisableCustomization();

 private:
  void UpdateButtons();
};

}  // namespace cc
