#pragma once
// The vehicle kit's customisation: each car's loadout record (paint, smoothness, wheel paint,
// spoiler, siren, wheel and upgrade levels) kept in the preferences store, the applier on the
// car that holds it and its managers that put it on the car, the scene's customisation manager
// and the customisation demo.
//
// The body and wheel paint reach the car through CarBodyPaint and CarWheelPaint components.
// They remember the applied colour and smoothness; a car part that draws derives from them and
// puts the values on its materials.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/base/json.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/base/result.h"

namespace cc {

class CarController;
class CustomizationApplier;

struct CustomizationLoadout {
  static constexpr Color kUnsetPaint{1, 1, 1, 0};  // white with zero alpha: never painted

  Color paint = kUnsetPaint;
  float smoothness = 0.727f;
  Color wheelPaint = kUnsetPaint;
  int spoiler = -1;
  int siren = -1;
  int wheel = -1;
  int engineLevel = 0;
  int handlingLevel = 0;
  int brakeLevel = 0;

  // The members as stored, in their order: `visit("name", field)`.
  template <class Self, class Visit>
  static void Members(Self& loadout, Visit&& visit) {
    visit("paint", loadout.paint);
    visit("smoothness", loadout.smoothness);
    visit("wheelPaint", loadout.wheelPaint);
    visit("spoiler", loadout.spoiler);
    visit("siren", loadout.siren);
    visit("wheel", loadout.wheel);
    visit("engineLevel", loadout.engineLevel);
    visit("handlingLevel", loadout.handlingLevel);
    visit("brakeLevel", loadout.brakeLevel);
  }

  Json ToJson() const;
  std::string ToJsonText() const;
  // Starts from a new record; members that are missing or of a wrong type keep their defaults
  // (a warning names them). Text that is not a JSON object is an error.
  static Result<CustomizationLoadout> FromJsonText(std::string_view text);
};
bool ReadValue(const Json& value, CustomizationLoadout& out);

// ---- what the managers reach on the car ----

class Renderer;

// A painted part of the body: the colour and smoothness go onto the materials of `model` (the
// part's own renderer when unset), as instances, so other cars sharing a material keep theirs.
class CarBodyPaint : public Component {
 public:
  Ref<Renderer> model;
  Color appliedColor{1, 1, 1, 1};
  float appliedSmoothness = 0.727f;
  virtual void UpdatePaint(Color color);
  virtual void MetallicChanger(float smoothness);
  Renderer* paintedRenderer() const;
};

// A wheel rim's paint; an unset paint (alpha 0) leaves the rim's own colour.
class CarWheelPaint : public Component {
 public:
  Ref<Renderer> model;
  Color appliedColor = CustomizationLoadout::kUnsetPaint;
  virtual void Paint(Color color);
  Renderer* paintedRenderer() const;
};

// ---- managers: each applies the applier's loadout when initialised ----

class CustomizationManagerBase : public Component {
 public:
  // The car's applier: the nearest among this object's parents.
  CustomizationApplier* applier() const;
  virtual void Initialize() = 0;
};

class CustomizationPaintManager : public CustomizationManagerBase {
 public:
  void Initialize() override;
  void Paint(Color color);               // every body part, and the loadout's paint
  void SetSmoothness(float smoothness);  // every body part, and the loadout's smoothness
};

class CustomizationWheelManager : public CustomizationManagerBase {
 public:
  int currentWheel = -1;  // the wheel variant shown, -1 the car's own
  void Initialize() override;
  void ChangeWheels(int index);  // records the variant in the loadout
  void PaintWheels(Color color);  // every wheel, and the loadout's wheel paint
};

class CustomizationUpgradeManager : public CustomizationManagerBase {
 public:
  static constexpr int kMaxLevel = 5;
  int engineLevel = 0;
  int handlingLevel = 0;
  int brakeLevel = 0;
  void Initialize() override;
  void UpgradeEngine();
  void UpgradeHandling();
  void UpgradeBrake();

 private:
  void Apply();
};

// Shows one of its variants (by loadout index, -1 none) and hides the others.
class CustomizationVariantManager : public CustomizationManagerBase {
 public:
  std::vector<Ref<GameObject>> variants;
  int current = -1;
  void Select(int index);

 protected:
  void Show(int index);
};

class CustomizationSpoilerManager : public CustomizationVariantManager {
 public:
  void Initialize() override;
  void Upgrade(int index);
};

class CustomizationSirenManager : public CustomizationVariantManager {
 public:
  void Initialize() override;
  void Upgrade(int index);
};

// ---- the car's record ----

class CustomizationApplier : public Component {
 public:
  static constexpr std::string_view kLoadoutKeyPrefix = "CarLoadout_";

  CustomizationLoadout loadout;
  // Loads the locally stored record by itself when the car starts; a network copy switches
  // it off so that it shows its owner's record instead.
  bool autoLoadLoadout = true;
  std::string saveFileName;  // the car's name (without "(Clone)") when empty

  // Found among the car's objects (inactive ones included) when the applier wakes.
  Ref<CustomizationPaintManager> paintManager;
  Ref<CustomizationWheelManager> wheelManager;
  Ref<CustomizationUpgradeManager> upgradeManager;
  Ref<CustomizationSpoilerManager> spoilerManager;
  Ref<CustomizationSirenManager> sirenManager;

  std::string storageKey() const;
  CarController* carController() const;

  // The stored record replaces the loadout; nothing stored (or unreadable, logged) keeps it.
  void LoadLoadout();
  void SaveLoadout();
  // Paint, wheel, upgrade, spoiler and siren managers, in this order, each where present.
  void InitializeManagers();

  void Awake() override;
  void Start() override;
};

// The garage's hand on the car being customised.
class CustomizationManager : public Component {
 public:
  static CustomizationManager* Instance();  // the first in the scene

  Ref<CustomizationApplier> vehicle;  // empty: the applier of the registry's player car
  CustomizationApplier* currentVehicle() const;

  void Paint(Color color);
  void ChangeSmoothness(float smoothness);
  void PaintWheels(Color color);
  void SaveLoadout();
};

// The customisation mode of the garage: the car stands still while it is on.
class CustomizationDemo : public Component {
 public:
  Ref<GameObject> customizationMenu;  // shown while customising, may be none
  bool customizationEnabled = false;

  static CustomizationDemo* Instance();  // the first in the scene

  void EnableCustomization();
  void DisableCustomization();
};

}  // namespace cc
