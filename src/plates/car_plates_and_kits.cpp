/*
 * Builds a car's licence plate and its step-through parts out of sprites and boxes, and wires them
 * to their controllers. AttachPlatesAndKits makes the rear plate under three nested controller
 * objects, marks the place for the front copy, then adds the parts that the car's variety allows.
 * The plate branch stays inactive until its fields and frames are in place. Part controllers get
 * their variants as an ordered list whose index 0 is the factory look.
 */
#include "plates/car_plates_and_kits.h"

#include <vector>

#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "plates/plate_images.h"
#include "plates/regional_plate_controller.h"
#include "plates/step_variant.h"
#include "plates/uzb_bukva.h"
#include "plates/uzb_digit.h"

namespace cc {

namespace car_part_names {
// These names serve as store keys, so changing a suffix would cut a car off from what was saved
// under the old one. Car "A" keeps its digits under "A_Nomer".
std::string Digits(const std::string& car) { return car + "_Nomer"; }
std::string Letters(const std::string& car) { return car + "_NomerBukva"; }
std::string Region(const std::string& car) { return car + "_NomerRegion"; }
std::string BodyKit(const std::string& car) { return car + "_Obves"; }
std::string RearLights(const std::string& car) { return car + "_ZadFary"; }
std::string FrontLights(const std::string& car) { return car + "_PeredFary"; }
std::string PlateHolder(const std::string& car) { return car + "_Ramka"; }
}  // namespace car_part_names

CarPartSet PartsOfVariety(int variety) {
  // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
  // then 3, and takes the default case, while 5 gives 1. The four flags follow the field order of
  // CarPartSet: body kit, rear lights, front lights, plate holder.
  switch (((variety % 4) + 4) % 4) {
    case 0: return {true, true, true, true};
    case 1: return {true, true, false, false};
    case 2: return {true, false, true, true};
    default: return {true, true, true, false};
  }
}

namespace {

constexpr float kPlateScale = 0.055f;  // plate units to metres: about 0.57 m wide

// Position and scale are local, so they count in the parent's units: one unit under the plate is
// 0.055 m on a car of scale 1.
GameObject* Under(GameObject& parent, std::string name, Vector3 at = {}, Vector3 scale = Vector3::One()) {
  GameObject* child = GameObject::Create(std::move(name));
  child->transform().SetParent(&parent.transform(), false);
  child->transform().setLocalPosition(at);
  child->transform().setLocalScale(scale);
  return child;
}

SpriteRenderer* Cell(GameObject& plate, std::string name, Vector3 at, SpritePtr picture, Vector3 scale = Vector3::One(),
                     Color tint = Color::White()) {
  auto* cell = Under(plate, std::move(name), at, scale)->AddComponent<SpriteRenderer>();
  cell->sprite = std::move(picture);
  cell->color = tint;
  return cell;
}

MeshRenderer* Box(GameObject& parent, std::string name, Vector3 at, Vector3 size, Color colour) {
  GameObject* box = Under(parent, std::move(name), at, size);
  auto* renderer = box->AddComponent<MeshRenderer>();
  renderer->mesh = "car_part";
  const MaterialPtr material = Material::Create(box->name());
  material->setColor(colour);
  renderer->setSharedMaterial(material);
  return renderer;
}

// The order within each list is the cell number its controller works with, so cells must be added
// in that order.
struct Cells {
  std::vector<Ref<SpriteRenderer>> digits, letters, region;
};

// The rear plate in plate units, facing the car's back (-Z): the digit cells come first in its
// hierarchy, because the front copy's layout moves address them by order.
Cells BuildRearPlate(GameObject& plate) {
  const PlateImages& images = PlateImages::Get();
  Cells cells;
  const float digitX[3] = {-1.14f, -0.054f, 1.07f};  // the FZ layout a new car leaves the factory with
  for (int i = 0; i < 3; ++i)
    cells.digits.emplace_back(Cell(plate, "Digit" + std::to_string(i), {digitX[i], -0.012f, -0.03f}, images.digits[0]));
  // Letters 0 and 1 stand beyond the digits on the +x side, but letter 2 stands on the other side
  // at -2.5, so the cell numbers do not follow the order along the plate.
  const Vector3 letterAt[3] = {{2.55f, -0.01f, -0.04f}, {3.62f, -0.01f, -0.04f}, {-2.5f, -0.01f, -0.04f}};
  for (int i = 0; i < 3; ++i)
    cells.letters.emplace_back(Cell(plate, "Letter" + std::to_string(i), letterAt[i], images.letters[0]));
  cells.region.emplace_back(Cell(plate, "Region0", {-4.55f, 0.1f, -0.03f}, images.regionDigits[0]));
  cells.region.emplace_back(Cell(plate, "Region1", {-3.82f, 0.1f, -0.03f}, images.regionDigits[1]));
  Cell(plate, "Country", {4.62f, -0.55f, -0.03f}, images.countryMark);
  Cell(plate, "FlagBlue", {4.62f, 0.62f, -0.03f}, images.plain, {0.8f, 0.2f, 1}, {0.0f, 0.6f, 0.85f, 1});
  Cell(plate, "FlagWhite", {4.62f, 0.42f, -0.03f}, images.plain, {0.8f, 0.2f, 1}, Color::White());
  Cell(plate, "FlagGreen", {4.62f, 0.22f, -0.03f}, images.plain, {0.8f, 0.2f, 1}, {0.1f, 0.65f, 0.25f, 1});
  Cell(plate, "Separator", {-3.3f, 0, -0.02f}, images.plain, {0.08f, 2.0f, 1}, Color::Black());
  // Depth stacks the layers. The plate faces -Z, so the rim at 0 lies at the back, then the face
  // at -0.01, the separator at -0.02 and the characters at -0.03 and -0.04. The rim is scaled
  // larger than the face, which leaves a black edge showing round it.
  Cell(plate, "Face", {0, 0, -0.01f}, images.plain, {10.3f, 2.3f, 1}, Color::White());
  Cell(plate, "Rim", {0, 0, 0}, images.plain, {10.6f, 2.6f, 1}, Color::Black());
  return cells;
}

// Variant objects under `part`, each filled by `build`; variant 0 is the car as it leaves the factory.
template <class Kind, class Build>
Kind* AddVariants(GameObject& part, int count, Build build) {
  auto* kind = part.AddComponent<Kind>();
  for (int i = 0; i < count; ++i) {
    GameObject* variant = Under(part, part.name() + "_" + std::to_string(i));
    build(*variant, i);
    // The position in the list is the variant number. The entry refers to the object itself, so it
    // still holds when `build` has moved the variant to another parent, as the plate holder does.
    kind->oblisovkaS.emplace_back(variant);
  }
  return kind;
}

// The controller sits on an object under the car while its frames move under the rear plate. This
// must run after BuildRearPlate: the frames then join behind the digit cells, which keep their
// first places in the hierarchy.
void AddPlateHolder(GameObject& car, GameObject& rearPlate, const std::string& saveName) {
  GameObject* part = Under(car, car_part_names::PlateHolder(saveName));
  const Color frames[3] = {{0, 0, 0, 1}, {0.08f, 0.08f, 0.09f, 1}, {0.82f, 0.84f, 0.88f, 1}};
  // The frames hang on the rear plate, so the front copy carries the frame of its moment too.
  AddVariants<SetActiveNomer>(*part, 3, [&](GameObject& variant, int i) {
    // The local position and scale are kept, so the frame takes on the plate's scale: a bar 11.4
    // units wide becomes about 0.63 m.
    variant.transform().SetParent(&rearPlate.transform(), false);
    if (i == 0) return;
    const float t = i == 1 ? 0.35f : 0.5f;
    Box(variant, "Top", {0, 1.45f, 0.05f}, {11.4f, t, 0.3f}, frames[i]);
    Box(variant, "Bottom", {0, -1.45f, 0.05f}, {11.4f, t, 0.3f}, frames[i]);
    Box(variant, "Left", {-5.55f, 0, 0.05f}, {t, 3.2f, 0.3f}, frames[i]);
    Box(variant, "Right", {5.55f, 0, 0.05f}, {t, 3.2f, 0.3f}, frames[i]);
  });
}

void AddBodyKit(GameObject& car, const CarKitFitting& fit) {
  GameObject* part = Under(car, car_part_names::BodyKit(fit.saveName));
  const Vector3 s = fit.bodySize;
  // The underside of the body: with the default fitting, 0.8 - 0.8 / 2 = 0.4. A skirt 0.12 high
  // centred at 0.06 above it ends level with the underside.
  const float low = fit.bodyHeight - s.y / 2;
  AddVariants<OblisovkaTuning>(*part, 3, [&](GameObject& variant, int i) {
    if (i == 0) return;
    const Color trim = i == 1 ? Color{0.1f, 0.1f, 0.12f, 1} : Color{0.95f, 0.55f, 0.05f, 1};
    const float skirt = i == 1 ? 0.08f : 0.14f;
    // Moving the centre out by half the skirt's width sets its inner side against the body: for a
    // body 1.8 wide and a skirt of 0.08, x is -0.9 - 0.04 = -0.94.
    Box(variant, "SkirtLeft", {-s.x / 2 - skirt / 2, low + 0.06f, 0}, {skirt, 0.12f, s.z * 0.6f}, trim);
    Box(variant, "SkirtRight", {s.x / 2 + skirt / 2, low + 0.06f, 0}, {skirt, 0.12f, s.z * 0.6f}, trim);
    if (i == 2) {
      Box(variant, "Diffuser", {0, low + 0.05f, -s.z / 2 - 0.08f}, {s.x * 0.8f, 0.1f, 0.16f}, trim);
      Box(variant, "HoodScoop", {0, fit.bodyHeight + s.y / 2 + 0.05f, s.z * 0.32f}, {0.5f, 0.1f, 0.5f}, trim);
    }
  });
}

void AddLights(GameObject& car, const CarKitFitting& fit, bool rear) {
  const Vector3 s = fit.bodySize;
  // Low lamps (fog and brake lamps) beside the plates, clear of the head and tail lamps above.
  const float z = rear ? -s.z / 2 - fit.rearPlateOut - 0.01f : s.z / 2 + fit.frontPlateOut + 0.01f;
  // The same height rule as the plate in AttachPlatesAndKits, so the lamps stay level with it;
  // change both together. Without a given height, the defaults yield 0.8 - 0.8 * 0.22 = 0.624.
  const float y = fit.plateHeight.value_or(fit.bodyHeight - s.y * 0.22f);
  // Lamp centres sit 0.2 m in from the body's sides, at 0.7 either way for a body 1.8 wide.
  const float x = s.x / 2 - 0.2f;
  const Color rearColours[3] = {{0.85f, 0.05f, 0.05f, 1}, {0.25f, 0.03f, 0.05f, 1}, {1.0f, 0.1f, 0.3f, 1}};
  const Color frontColours[3] = {{0.97f, 0.97f, 0.92f, 1}, {1.0f, 0.8f, 0.15f, 1}, {0.55f, 0.75f, 1.0f, 1}};
  // Captures by reference, which works because AddVariants calls it for all variants before this
  // function returns.
  auto build = [&](GameObject& variant, int i) {
    const Color colour = rear ? rearColours[i] : frontColours[i];
    if (rear && i == 2) {  // one LED bar across the back
      Box(variant, "Bar", {0, y, z}, {s.x * 0.9f, 0.07f, 0.05f}, colour);
      return;
    }
    const Vector3 lamp = i == 1 ? Vector3{0.3f, 0.1f, 0.05f} : Vector3{0.24f, 0.14f, 0.05f};
    Box(variant, "Left", {-x, y, z}, lamp, colour);
    Box(variant, "Right", {x, y, z}, lamp, colour);
  };
  if (rear)
    AddVariants<BackLightScript>(*Under(car, car_part_names::RearLights(fit.saveName)), 3, build);
  else
    AddVariants<frontLightsScripts>(*Under(car, car_part_names::FrontLights(fit.saveName)), 3, build);
}

}  // namespace

CarKitFitting CarKitFittingFor(const CarBlueprint& blueprint, int variety) {
  CarKitFitting fitting;
  fitting.saveName = blueprint.name;
  fitting.bodySize = blueprint.bodySize;
  fitting.bodyHeight = blueprint.bodyHeight;
  fitting.variety = variety;
  // Overrides the default of 0.02 for the front only. The rear distance keeps its default, and the
  // plate height stays absent, so it is derived from the body.
  fitting.frontPlateOut = 0.27f;
  return fitting;
}

// Each call adds a complete new set of objects without looking for an earlier one, so call it once
// per model.
void AttachPlatesAndKits(GameObject& carRoot, const CarKitFitting& fit) {
  const PlateImages& images = PlateImages::Get();
  const Vector3 s = fit.bodySize;
  const float plateY = fit.plateHeight.value_or(fit.bodyHeight - s.y * 0.22f);
  const Vector3 plateScale{kPlateScale, kPlateScale, kPlateScale};

  // The controllers stand in a chain above the plate, so a collider on the plate finds all three
  // among its parents; none sits on the car's root, whose name may change in online rooms.
  GameObject* regionObject = Under(carRoot, car_part_names::Region(fit.saveName));
  // Its children are the letter and digit objects, the rear plate and the sensor, so this one
  // switch holds back the whole plate branch.
  regionObject->SetActive(false);  // woken once every field is set
  GameObject* letterObject = Under(*regionObject, car_part_names::Letters(fit.saveName));
  GameObject* digitObject = Under(*letterObject, car_part_names::Digits(fit.saveName));
  GameObject* rearPlate = Under(*digitObject, "RearPlate", {0, plateY, -s.z / 2 - fit.rearPlateOut}, plateScale);
  const Cells cells = BuildRearPlate(*rearPlate);
  // Only the garage switches this on: the plate editor's volume looks for it.
  GameObject* sensorObject = Under(*digitObject, car_part_names::kPlateSensor, rearPlate->transform().localPosition());
  auto* sensor = sensorObject->AddComponent<BoxCollider>();
  // The sensor takes the plate's position but hangs beside it, outside the plate's 0.055 scale, so
  // this size is in the car's own units: 0.63 wide for a body of 1.8.
  sensor->setSize({s.x * 0.35f, 0.16f, 0.012f});  // thin, so it stays clear of the body
  sensor->setEnabled(false);
  GameObject* frontSpawn = Under(carRoot, "FrontPlateSpawn", {0, plateY, s.z / 2 + fit.frontPlateOut}, plateScale);
  // The plate is built facing -Z, so a copy placed here needs the half turn to face forward.
  frontSpawn->transform().setLocalEulerAngles({0, 180, 0});

  auto* digits = digitObject->AddComponent<UzbDigit>();
  digits->digitRenderers = cells.digits;
  digits->digitSprites = images.digits;
  // The digit controller alone receives the rear plate, the front place and the sensor; the other
  // two controllers get just their cells and pictures.
  digits->rearPlateParent = rearPlate;
  digits->spawnPoint = frontSpawn;
  digits->plateSensor = sensorObject;
  auto* letters = letterObject->AddComponent<UZBBukva>();
  letters->digitRenderers = cells.letters;
  letters->digitSprites = images.letters;
  auto* region = regionObject->AddComponent<RegionalPlateController>();
  region->digitRenderers = cells.region;
  region->digitSprites = images.regionDigits;

  const CarPartSet parts = PartsOfVariety(fit.variety);
  // The frames need the finished rear plate and join it while the branch is still inactive.
  if (parts.plateHolder) AddPlateHolder(carRoot, *rearPlate, fit.saveName);
  if (parts.bodyKit) AddBodyKit(carRoot, fit);
  if (parts.rearLights) AddLights(carRoot, fit, true);
  if (parts.frontLights) AddLights(carRoot, fit, false);
  // Kept as the last step, so the three plate controllers become active with their fields set and
  // the frames already on the plate.
  regionObject->SetActive(true);
}

}  // namespace cc
