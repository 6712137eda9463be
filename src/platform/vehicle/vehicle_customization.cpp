/*
 * Keeps a car's customisation record in step with what the car shows, and stores it as JSON text
 * in the preferences. On start the applier loads the record and has its managers, found below it,
 * put their shares on the car; they find the applier by searching upwards. Later changes run the
 * other way: a manager changes the car and writes the new value into the applier's loadout, which
 * SaveLoadout then stores. The garage's manager forwards its calls to the current car's managers,
 * while the demo switches the menu and the car's control.
 */
#include "platform/vehicle/vehicle_customization.h"

#include <algorithm>

#include "platform/base/json_record.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

// ---------------------------------------------------------------------------------------------
// The record

Json CustomizationLoadout::ToJson() const { return RecordJson(*this); }

std::string CustomizationLoadout::ToJsonText() const { return ToCompactJson(ToJson()); }

// False means either that the value is no object, and `out` is untouched, or that some member
// could not be read.
bool ReadValue(const Json& value, CustomizationLoadout& out) {
  if (!value.is_object()) return false;
  return ReadRecordMembers(value, out);
}

Result<CustomizationLoadout> CustomizationLoadout::FromJsonText(std::string_view text) {
  Result<Json> parsed = ParseJson(text);
  if (!parsed) return Result<CustomizationLoadout>::Fail(parsed.error());
  if (!parsed.value().is_object()) return Result<CustomizationLoadout>::Fail("the loadout is not a JSON object");
  CustomizationLoadout loadout;
  // The object check above has already passed, so a false here concerns single members; the rest
  // of the record is still good and is returned as a success.
  if (!ReadValue(parsed.value(), loadout))
    Log::Warning("Customization loadout: members of a wrong type were left at their defaults");
  return Result<CustomizationLoadout>::Ok(loadout);
}

// ---------------------------------------------------------------------------------------------
// Managers

CustomizationApplier* CustomizationManagerBase::applier() const { return GetComponentInParent<CustomizationApplier>(); }

namespace {
// Searches from the applier's object, so a manager on one branch of the car reaches parts on the
// others. Without an applier only the parts at or below the manager itself are found.
template <class T>
std::vector<T*> PartsOfCar(const CustomizationApplier* applier, const Component& fallback) {
  const GameObject& root = applier != nullptr ? applier->gameObject() : fallback.gameObject();
  return root.GetComponentsInChildren<T>(true);
}
}  // namespace

void CustomizationPaintManager::Initialize() {
  CustomizationApplier* car = applier();
  if (car == nullptr) return;
  // A copy, because Paint and SetSmoothness write to the car's loadout while these values are
  // still being applied.
  const CustomizationLoadout loadout = car->loadout;
  // The unset mark is compared as a whole colour: white with alpha 1 is a real paint and is
  // applied, white with alpha 0 leaves the body as it was made. Smoothness has no such mark, so it
  // is applied each time.
  if (!(loadout.paint == CustomizationLoadout::kUnsetPaint)) Paint(loadout.paint);
  SetSmoothness(loadout.smoothness);
}

// With no applier the parts still change colour, but nothing is recorded.
void CustomizationPaintManager::Paint(Color color) {
  CustomizationApplier* car = applier();
  for (CarBodyPaint* part : PartsOfCar<CarBodyPaint>(car, *this)) part->UpdatePaint(color);
  if (car != nullptr) car->loadout.paint = color;
}

void CustomizationPaintManager::SetSmoothness(float smoothness) {
  CustomizationApplier* car = applier();
  for (CarBodyPaint* part : PartsOfCar<CarBodyPaint>(car, *this)) part->MetallicChanger(smoothness);
  if (car != nullptr) car->loadout.smoothness = smoothness;
}

void CustomizationWheelManager::Initialize() {
  CustomizationApplier* car = applier();
  if (car == nullptr) return;
  const CustomizationLoadout loadout = car->loadout;
  currentWheel = loadout.wheel;
  if (!(loadout.wheelPaint == CustomizationLoadout::kUnsetPaint)) PaintWheels(loadout.wheelPaint);
}

void CustomizationWheelManager::ChangeWheels(int index) {
  currentWheel = index;
  if (CustomizationApplier* car = applier()) car->loadout.wheel = index;
}

// An alpha of 0 is recorded too, though the wheels then keep the colour they show.
void CustomizationWheelManager::PaintWheels(Color color) {
  CustomizationApplier* car = applier();
  for (CarWheelPaint* wheel : PartsOfCar<CarWheelPaint>(car, *this)) wheel->Paint(color);
  if (car != nullptr) car->loadout.wheelPaint = color;
}

// Stored levels are clamped before use, so 9 becomes 5 and -2 becomes 0; Apply then writes the
// clamped levels back to the loadout.
void CustomizationUpgradeManager::Initialize() {
  CustomizationApplier* car = applier();
  if (car == nullptr) return;
  engineLevel = Clamp(car->loadout.engineLevel, 0, kMaxLevel);
  handlingLevel = Clamp(car->loadout.handlingLevel, 0, kMaxLevel);
  brakeLevel = Clamp(car->loadout.brakeLevel, 0, kMaxLevel);
  Apply();
}

// Copies all three levels to the loadout, even when one changed. Initialize must therefore run
// before an upgrade, or the manager's starting zeros replace the loaded levels.
void CustomizationUpgradeManager::Apply() {
  CustomizationApplier* car = applier();
  if (car == nullptr) return;
  car->loadout.engineLevel = engineLevel;
  car->loadout.handlingLevel = handlingLevel;
  car->loadout.brakeLevel = brakeLevel;
  // Each level adds a tenth of the stock value.
  if (CarController* controller = car->carController()) {
    // Set from the level rather than multiplied onto the old value, so repeated calls do not add
    // up: level 3 gives 1.3 and the top level 5 gives 1.5.
    controller->engineTorqueMultiplier = 1 + 0.1f * static_cast<float>(engineLevel);
    controller->gripMultiplier = 1 + 0.1f * static_cast<float>(handlingLevel);
    controller->brakeMultiplier = 1 + 0.1f * static_cast<float>(brakeLevel);
  }
}

// At the top level the count stays at 5 and Apply just sets the same values again.
void CustomizationUpgradeManager::UpgradeEngine() {
  engineLevel = std::min(engineLevel + 1, kMaxLevel);
  Apply();
}

void CustomizationUpgradeManager::UpgradeHandling() {
  handlingLevel = std::min(handlingLevel + 1, kMaxLevel);
  Apply();
}

void CustomizationUpgradeManager::UpgradeBrake() {
  brakeLevel = std::min(brakeLevel + 1, kMaxLevel);
  Apply();
}

// An index outside the list becomes -1, which matches no variant, so all are hidden: with three
// variants, 2 shows the last and 3 shows none. Empty entries are skipped but keep their place, so
// stored indices still fit.
void CustomizationVariantManager::Show(int index) {
  current = index >= 0 && index < static_cast<int>(variants.size()) ? index : -1;
  for (std::size_t i = 0; i < variants.size(); ++i)
    if (GameObject* variant = variants[i].get()) variant->SetActive(static_cast<int>(i) == current);
}

// Changes only what is shown; the loadout keeps its value, unlike with the Upgrade methods below.
void CustomizationVariantManager::Select(int index) { Show(index); }

void CustomizationSpoilerManager::Initialize() {
  if (CustomizationApplier* car = applier()) Show(car->loadout.spoiler);
}

void CustomizationSpoilerManager::Upgrade(int index) {
  Show(index);
  // Records `current`, not `index`, so an index out of range is stored as -1.
  if (CustomizationApplier* car = applier()) car->loadout.spoiler = current;
}

void CustomizationSirenManager::Initialize() {
  if (CustomizationApplier* car = applier()) Show(car->loadout.siren);
}

void CustomizationSirenManager::Upgrade(int index) {
  Show(index);
  if (CustomizationApplier* car = applier()) car->loadout.siren = current;
}

// ---------------------------------------------------------------------------------------------
// The applier

std::string CustomizationApplier::storageKey() const {
  std::string name = saveFileName;
  if (name.empty()) {
    name = gameObject().name();
    constexpr std::string_view kClone = "(Clone)";
    // Strips the suffix repeatedly, since a copy of a copy carries it twice: "Van(Clone)(Clone)"
    // gives "Van", and all copies share one record. The size test comes first to keep the
    // subtraction from wrapping below zero.
    while (name.size() >= kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
      name.erase(name.size() - kClone.size());
  }
  return std::string(kLoadoutKeyPrefix) + name;
}

CarController* CustomizationApplier::carController() const { return GetComponentInParent<CarController>(); }

// Changes the record alone; InitializeManagers must follow for the car to show it.
void CustomizationApplier::LoadLoadout() {
  const std::string key = storageKey();
  // A car that was never saved is normal, so it returns here without the warning below.
  if (!PlayerPrefs::HasKey(key)) return;
  Result<CustomizationLoadout> stored = CustomizationLoadout::FromJsonText(PlayerPrefs::GetString(key));
  if (!stored) {
    Log::Warning("Customization loadout under " + key + " is unreadable: " + stored.error());
    return;
  }
  // Replaces the whole record: a member missing from the stored text takes its default, not the
  // value the loadout held before.
  loadout = stored.value();
}

void CustomizationApplier::SaveLoadout() { PlayerPrefs::SetString(storageKey(), loadout.ToJsonText()); }

void CustomizationApplier::InitializeManagers() {
  if (auto* m = paintManager.get()) m->Initialize();
  if (auto* m = wheelManager.get()) m->Initialize();
  if (auto* m = upgradeManager.get()) m->Initialize();
  if (auto* m = spoilerManager.get()) m->Initialize();
  if (auto* m = sirenManager.get()) m->Initialize();
}

// References that are already set are kept; only empty ones are searched for, below this object.
void CustomizationApplier::Awake() {
  const GameObject& car = gameObject();
  if (!paintManager) paintManager = car.GetComponentInChildren<CustomizationPaintManager>(true);
  if (!wheelManager) wheelManager = car.GetComponentInChildren<CustomizationWheelManager>(true);
  if (!upgradeManager) upgradeManager = car.GetComponentInChildren<CustomizationUpgradeManager>(true);
  if (!spoilerManager) spoilerManager = car.GetComponentInChildren<CustomizationSpoilerManager>(true);
  if (!sirenManager) sirenManager = car.GetComponentInChildren<CustomizationSirenManager>(true);
}

void CustomizationApplier::Start() {
  // With automatic loading off the managers are not initialised either, so whoever fills the
  // loadout must call InitializeManagers afterwards.
  if (!autoLoadLoadout) return;
  LoadLoadout();
  InitializeManagers();
}

// ---------------------------------------------------------------------------------------------
// The scene's customisation manager and the demo

CustomizationManager* CustomizationManager::Instance() { return FindObjectOfType<CustomizationManager>(); }

// An explicitly set vehicle wins over the registry's player car. Null when there is no registry,
// no active car or no applier on it.
CustomizationApplier* CustomizationManager::currentVehicle() const {
  if (CustomizationApplier* explicitVehicle = vehicle.get()) return explicitVehicle;
  VehicleRegistry* registry = VehicleRegistry::Instance();
  CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
  return car != nullptr ? car->gameObject().GetComponentInChildren<CustomizationApplier>(true) : nullptr;
}

// The paint manager records the colour itself; a car without one gets it in the loadout only, so
// it can still be saved.
void CustomizationManager::Paint(Color color) {
  CustomizationApplier* car = currentVehicle();
  if (car == nullptr) return;
  if (auto* paint = car->paintManager.get())
    paint->Paint(color);
  else
    car->loadout.paint = color;
}

void CustomizationManager::ChangeSmoothness(float smoothness) {
  CustomizationApplier* car = currentVehicle();
  if (car == nullptr) return;
  if (auto* paint = car->paintManager.get())
    paint->SetSmoothness(smoothness);
  else
    car->loadout.smoothness = smoothness;
}

void CustomizationManager::PaintWheels(Color color) {
  CustomizationApplier* car = currentVehicle();
  if (car == nullptr) return;
  if (auto* wheels = car->wheelManager.get())
    wheels->PaintWheels(color);
  else
    car->loadout.wheelPaint = color;
}

void CustomizationManager::SaveLoadout() {
  if (CustomizationApplier* car = currentVehicle()) car->SaveLoadout();
}

CustomizationDemo* CustomizationDemo::Instance() { return FindObjectOfType<CustomizationDemo>(); }

// The flag and the menu change even when there is no registry or player car to stop.
void CustomizationDemo::EnableCustomization() {
  customizationEnabled = true;
  if (GameObject* menu = customizationMenu.get()) menu->SetActive(true);
  if (VehicleRegistry* registry = VehicleRegistry::Instance())
    if (CarController* car = registry->activePlayerVehicle.get()) car->SetCanControl(false);
}

// Control goes to the car that is the registry's player car now, looked up afresh rather than
// remembered from enabling.
void CustomizationDemo::DisableCustomization() {
  customizationEnabled = false;
  if (GameObject* menu = customizationMenu.get()) menu->SetActive(false);
  if (VehicleRegistry* registry = VehicleRegistry::Instance())
    if (CarController* car = registry->activePlayerVehicle.get()) car->SetCanControl(true);
}

// ---- paint on the car's materials ----

namespace {
constexpr const char* kSmoothnessProperty = "_Smoothness";
}  // namespace

Renderer* CarBodyPaint::paintedRenderer() const { return model ? model.get() : GetComponent<Renderer>(); }

// The colour is remembered before the renderer is looked up, so a part without one still holds it.
// Otherwise every material of the renderer takes the colour.
void CarBodyPaint::UpdatePaint(Color color) {
  appliedColor = color;
  if (Renderer* renderer = paintedRenderer())
    for (const MaterialPtr& material : renderer->materials()) material->setColor(color);
}

void CarBodyPaint::MetallicChanger(float smoothness) {
  appliedSmoothness = smoothness;
  if (Renderer* renderer = paintedRenderer())
    for (const MaterialPtr& material : renderer->materials()) material->SetFloat(kSmoothnessProperty, smoothness);
}

Renderer* CarWheelPaint::paintedRenderer() const { return model ? model.get() : GetComponent<Renderer>(); }

void CarWheelPaint::Paint(Color color) {
  appliedColor = color;
  // Returns after the colour is remembered but before any material is touched, so an unset paint
  // leaves the rim as it looks now, including an earlier paint.
  if (color.a <= 0.0f) return;
  if (Renderer* renderer = paintedRenderer())
    for (const MaterialPtr& material : renderer->materials()) material->setColor(color);
}

}  // namespace cc
