/*
 * Builds a drivable car from a catalogue entry. The entry is first turned into a blueprint, with
 * gaps filled from its body style and a hash of its name; the car is built from that, then given
 * performance, tuning parts, plates, kits and police equipment. Tuning parts are boxes placed by a
 * frame of reference heights and lengths taken from the same blueprint, so they follow the body's
 * dimensions. Each slot's variants are all created up front, with just the first one active.
 */
#include "scenes/common/car_models.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "garage/car_paint_and_wheel_fitting.h"
#include "garage/car_tuning_visual_controller.h"
#include "platform/render/material.h"
#include "multiplayer/police_equipment.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_lamp.h"
#include "platform/vehicle/car_performance.h"
#include "plates/car_plates_and_kits.h"
#include "garage/tuning_price_list.h"

namespace cc {

namespace {

// How a body style sits on its wheels and where its glasshouse is, as shares of the body.
struct StyleProfile {
  std::string_view name;
  float cabinLength;  // share of the body's length
  float cabinOffset;  // share of the body's length, forward positive
  float cabinHeight;  // metres
  float clearance;    // body floor above the ground, metres
  float wheelRadius;
};

// The first row doubles as the fallback for unknown styles, so moving it changes how those cars
// look.
constexpr StyleProfile kStyles[] = {
    {"sedan", 0.46f, -0.05f, 0.50f, 0.42f, 0.32f},   {"hatchback", 0.52f, -0.13f, 0.54f, 0.42f, 0.31f},
    {"microcar", 0.58f, -0.10f, 0.58f, 0.40f, 0.28f}, {"wagon", 0.62f, -0.12f, 0.52f, 0.42f, 0.32f},
    {"coupe", 0.40f, -0.08f, 0.40f, 0.38f, 0.34f},    {"suv", 0.62f, -0.10f, 0.60f, 0.55f, 0.40f},
    {"minivan", 0.70f, -0.08f, 0.64f, 0.45f, 0.33f},  {"van", 0.86f, -0.05f, 0.78f, 0.40f, 0.30f},
    {"pickup", 0.30f, 0.22f, 0.62f, 0.48f, 0.33f},    {"bus", 0.94f, 0.0f, 1.10f, 0.50f, 0.50f},
    {"truck", 0.24f, 0.36f, 1.00f, 0.75f, 0.55f},
};

// The match is exact, including case; any other name gets the sedan's proportions.
const StyleProfile& StyleFor(std::string_view name) {
  for (const StyleProfile& style : kStyles)
    if (style.name == name) return style;
  return kStyles[0];
}

// Picked by name hash modulo the number of paints, so adding, removing or reordering entries
// repaints cars that have no colour of their own.
constexpr Color kFallbackPaints[] = {{0.93f, 0.93f, 0.93f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.75f, 0.1f, 0.1f, 1},
                                     {0.12f, 0.3f, 0.7f, 1},   {0.7f, 0.72f, 0.75f, 1}, {0.95f, 0.75f, 0.1f, 1},
                                     {0.15f, 0.45f, 0.25f, 1}};

// A number of the car's own, for the looks its entry leaves out: the same car looks the same
// wherever it stands in the catalogue.
std::uint32_t NameSeed(std::string_view name) {
  // Unsigned arithmetic wraps on overflow, as the hash needs. The cast to unsigned char keeps
  // non-ASCII names from hashing differently where plain char is signed.
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// The shaped piece a part is drawn as, by what the part is.
const char* PartMesh(std::string_view name) {
  // Names decide the mesh, so renaming a part in the builders below can change its shape. Prefixes
  // cover numbered and sided parts such as "LampL0" and "PostR"; the rest must match exactly.
  if (name.starts_with("Lamp") || name == "Strip") return "car_lamp";
  if (name == "Bumper" || name == "Lip") return "car_bumper";
  if (name == "Splitter") return "car_splitter";
  if (name == "DuckTail") return "car_ducktail";
  if (name == "Wing") return "car_wing";
  if (name.starts_with("Post")) return "car_post";
  return "car_part";
}

MeshRenderer* AddBox(GameObject& parent, const std::string& name, Vector3 position, Vector3 size, Color colour) {
  GameObject* box = GameObject::Create(name);
  box->transform().SetParent(&parent.transform(), false);
  box->transform().setLocalPosition(position);
  // The size is applied as scale, so it comes out in metres only for a mesh of unit size under an
  // unscaled parent.
  box->transform().setLocalScale(size);
  auto* renderer = box->AddComponent<MeshRenderer>();
  renderer->mesh = PartMesh(name);
  const MaterialPtr material = Material::Create(name);
  material->setColor(colour);
  renderer->setSharedMaterial(material);
  return renderer;
}

// Where the parts go on one car.
struct CarFrame {
  float width, length, bodyTop, bodyMiddle, floor;
  float rearTop;  // top of whatever ends the car at the back: the body, or the roof of a long cabin
  float rearTopZ;
  explicit CarFrame(const CarBlueprint& b)
      : width(b.bodySize.x),
        length(b.bodySize.z),
        bodyTop(b.bodyHeight + b.bodySize.y / 2),
        bodyMiddle(b.bodyHeight),
        floor(b.bodyHeight - b.bodySize.y / 2) {
    // Offsets are forward positive, so the cabin's rear edge is its centre minus half its length.
    const float cabinRear = b.cabinOffset - b.cabinSize.z / 2;
    // The cabin counts as the rear end when it stops within 0.35 of the body's back. On a body 4
    // long, a van's cabin ends at -0.2 - 1.72 = -1.92, past the limit of -1.65, so a spoiler goes
    // on its roof; a sedan's ends at -1.12, so the spoiler goes on the body.
    const bool cabinAtRear = b.cabinSize.y > 0 && cabinRear <= -length / 2 + 0.35f;
    rearTop = cabinAtRear ? bodyTop + b.cabinSize.y + 0.06f : bodyTop;
    rearTopZ = cabinAtRear ? cabinRear + 0.2f : -length / 2 + 0.2f;
  }
};

// A pair of lamps at one end of the car, or a strip across it.
void AddLamps(GameObject& variant, const CarFrame& f, float z, Vector3 lamp, Color colour, int pairs) {
  const float y = f.bodyMiddle + (f.bodyTop - f.bodyMiddle) * 0.35f;
  // The sign of z alone tells head lamps from tail lamps, so rear callers must pass a negative
  // value.
  const CarLamp::Kind kind = z > 0 ? CarLamp::Kind::Head : CarLamp::Kind::Tail;
  auto lampAt = [&](const std::string& name, Vector3 position, Vector3 size) {
    AddBox(variant, name, position, size, colour)->gameObject().AddComponent<CarLamp>()->kind = kind;
  };
  // Zero pairs stands for a single strip across the car, not for no lamps.
  if (pairs == 0) {
    lampAt("Strip", {0, y, z}, {f.width * 0.86f, lamp.y * 0.55f, lamp.z});
    return;
  }
  for (int pair = 0; pair < pairs; ++pair) {
    // Each further pair sits closer to the middle: on a car 2 wide, pair 0 is at 0.68 either side
    // and pair 1 at 0.40.
    const float x = f.width * (0.34f - 0.14f * static_cast<float>(pair));
    lampAt("LampL" + std::to_string(pair), {-x, y, z}, lamp);
    lampAt("LampR" + std::to_string(pair), {x, y, z}, lamp);
  }
}

void BuildFrontLights(GameObject& v, const CarFrame& f, int i) {
  // With a lamp 0.05 deep, the 0.02 offset leaves its back 0.005 inside the body, so no gap shows
  // behind it.
  const float z = f.length / 2 + 0.02f;
  const Vector3 lamp{f.width * 0.2f, 0.13f, 0.05f};
  switch (i) {
    case 0: AddLamps(v, f, z, lamp, {0.95f, 0.9f, 0.7f, 1}, 1); break;
    case 1: AddLamps(v, f, z, lamp * 1.2f, {0.72f, 0.86f, 1, 1}, 1); break;
    // Two pairs need the narrower lamp. Centred at 0.34 and 0.20 of the width, lamps 0.1 wide
    // leave a gap between 0.25 and 0.29, while the usual 0.2 would overlap.
    case 2: AddLamps(v, f, z, {f.width * 0.1f, 0.15f, 0.06f}, {1, 1, 1, 1}, 2); break;
    // Any index from 3 up lands here, so extra variants in the price list repeat the strip.
    default: AddLamps(v, f, z, lamp, {0.55f, 0.95f, 1, 1}, 0); break;
  }
}

void BuildRearLights(GameObject& v, const CarFrame& f, int i) {
  const float z = -f.length / 2 - 0.02f;
  const Vector3 lamp{f.width * 0.2f, 0.12f, 0.05f};
  switch (i) {
    case 0: AddLamps(v, f, z, lamp, {0.85f, 0.1f, 0.1f, 1}, 1); break;
    case 1: AddLamps(v, f, z, lamp * 1.15f, {0.28f, 0.04f, 0.05f, 1}, 1); break;
    default: AddLamps(v, f, z, lamp, {1, 0.15f, 0.15f, 1}, 0); break;
  }
}

void BuildBumper(GameObject& v, const CarFrame& f, int i) {
  const float z = f.length / 2 + 0.07f;
  const float y = f.floor + 0.13f;
  switch (i) {
    case 0: AddBox(v, "Bumper", {0, y, z}, {f.width * 1.0f, 0.22f, 0.14f}, {0.55f, 0.56f, 0.58f, 1}); break;
    case 1: AddBox(v, "Bumper", {0, y, z + 0.04f}, {f.width * 1.04f, 0.3f, 0.22f}, {0.2f, 0.2f, 0.22f, 1}); break;
    case 2:
      AddBox(v, "Bumper", {0, y, z + 0.05f}, {f.width * 1.06f, 0.3f, 0.24f}, {0.25f, 0.25f, 0.28f, 1});
      // Lowered by half the bumper's height of 0.3, so the splitter is centred on the bumper's
      // bottom edge; the last variant does the same with 0.16 and 0.32.
      AddBox(v, "Splitter", {0, y - 0.15f, z + 0.12f}, {f.width * 1.1f, 0.05f, 0.36f}, {0.85f, 0.15f, 0.12f, 1});
      break;
    default:
      AddBox(v, "Bumper", {0, y, z + 0.05f}, {f.width * 1.08f, 0.32f, 0.26f}, {0.07f, 0.07f, 0.08f, 1});
      AddBox(v, "Splitter", {0, y - 0.16f, z + 0.16f}, {f.width * 1.12f, 0.05f, 0.42f}, {0.12f, 0.12f, 0.13f, 1});
      break;
  }
}

void BuildSpoiler(GameObject& v, const CarFrame& f, int i) {
  const float y = f.rearTop;
  const float z = f.rearTopZ;
  const Color dark{0.09f, 0.09f, 0.1f, 1};
  switch (i) {
    case 0: break;  // the stock car has none
    case 1: AddBox(v, "Lip", {0, y + 0.03f, z}, {f.width * 0.8f, 0.05f, 0.18f}, dark); break;
    case 2: AddBox(v, "DuckTail", {0, y + 0.08f, z}, {f.width * 0.9f, 0.14f, 0.32f}, {0.16f, 0.16f, 0.18f, 1}); break;
    default:
      // The posts are 0.44 tall and centred at 0.22, so they run from the rear top up to 0.44,
      // just under the wing, whose underside is at 0.445. Change these heights together.
      AddBox(v, "Wing", {0, y + 0.47f, z - 0.05f}, {f.width * 0.96f, 0.05f, 0.36f}, dark);
      for (float side : {-1.0f, 1.0f})
        AddBox(v, side < 0 ? "PostL" : "PostR", {side * f.width * 0.3f, y + 0.22f, z}, {0.06f, 0.44f, 0.1f}, dark);
      break;
  }
}

// A slot the models know no shape for: a roof box that grows with the variant.
void BuildGenericPart(GameObject& v, const CarFrame& f, int i) {
  if (i == 0) return;
  // Variant 1 is a cube of 0.3, variant 3 one of 0.5. Raising it by half its edge puts its bottom
  // at the height of the rear top.
  const float s = 0.2f + 0.1f * static_cast<float>(i);
  AddBox(v, "Part", {0, f.rearTop + s / 2, 0}, {s, s, s}, {0.8f, 0.8f, 0.2f, 1});
}

using PartShape = void (*)(GameObject&, const CarFrame&, int);

// The ids are those of the price list. An unknown one still gets a visible part, so a new slot
// works before it has a shape of its own.
PartShape ShapeFor(std::string_view slotId) {
  if (slotId == "front_lights") return BuildFrontLights;
  if (slotId == "rear_lights") return BuildRearLights;
  if (slotId == "bumper") return BuildBumper;
  if (slotId == "spoiler") return BuildSpoiler;
  return BuildGenericPart;
}

}  // namespace

CarBlueprint CatalogueCarBlueprint(const CarCatalogueEntry& entry) {
  const std::uint32_t i = NameSeed(entry.name);
  const StyleProfile& style = StyleFor(entry.style);
  // The remainders spread cars without a size over widths of 1.6 to 1.8, heights of 0.7 to 0.94
  // and lengths of 3.6 to 4.6. A seed of 7 gives 1.7 by 0.94 by 3.8.
  const Vector3 size = entry.size.value_or(Vector3{1.6f + 0.1f * static_cast<float>(i % 3),
                                                   0.7f + 0.08f * static_cast<float>(i % 4),
                                                   3.6f + 0.2f * static_cast<float>(i % 6)});
  CarBlueprint car;
  car.name = entry.name;
  car.bodySize = size;
  // This is the height of the body's centre, so that its floor lands at the style's clearance;
  // CarFrame takes the half height off again to find the floor.
  car.bodyHeight = style.clearance + size.y / 2;
  car.wheelRadius = style.wheelRadius;
  car.wheelHeight = style.wheelRadius + 0.2f;
  car.wheelBase = size.z * 0.62f;
  car.track = size.x - 0.1f;
  // Grows with the body's volume: 1.7 by 0.94 by 3.8 gives about 1429.
  car.mass = 700 + 120 * size.x * size.y * size.z;
  // Uses the resolved style rather than the entry's text, so an unknown style counts as a sedan
  // here too.
  car.frontWheelDrive = entry.frontWheelDrive.value_or(style.name == "microcar" || style.name == "hatchback");
  car.bodyColor = entry.color.value_or(kFallbackPaints[i % std::size(kFallbackPaints)]);
  car.cabinSize = {size.x * 0.88f, style.cabinHeight, size.z * style.cabinLength};
  car.cabinOffset = size.z * style.cabinOffset;
  return car;
}

CarTuningVisualController* AddTuningSlots(GameObject& car, const CarBlueprint& blueprint, const TuningPriceList& prices,
                                          std::int64_t carPrice, const std::string& carId) {
  using Slot = CarTuningVisualController::TuningSlot;
  using Info = CarTuningVisualController::TuningVariantInfo;
  auto* tuning = car.AddComponent<CarTuningVisualController>();
  tuning->carId = carId;
  GameObject* parts = GameObject::Create("Tuning");
  parts->transform().SetParent(&car.transform(), false);
  const CarFrame frame(blueprint);
  for (const TuningPriceList::Slot& data : prices.slots) {
    GameObject* place = GameObject::Create(data.id);
    place->transform().SetParent(&parts->transform(), false);
    const PartShape shape = ShapeFor(data.id);
    Slot slot;
    slot.slotId = data.id;
    slot.displayName = data.name;
    slot.defaultIndex = 0;
    // Both lists are optional and must be created before the loop appends to them. They run in
    // parallel: index i names the same variant in each.
    slot.variants.emplace();
    slot.variantInfo.emplace();
    for (std::size_t i = 0; i < data.variants.size(); ++i) {
      GameObject* variant = GameObject::Create(data.id + "_" + std::to_string(i));
      variant->transform().SetParent(&place->transform(), false);
      shape(*variant, frame, static_cast<int>(i));
      // Agrees with the default index of 0 set above; the two must change together.
      variant->SetActive(i == 0);
      slot.variants->push_back(variant);
      slot.variantInfo->push_back(Info{data.variants[i].name, prices.PriceFor(data.variants[i].price, carPrice)});
    }
    tuning->slots.push_back(std::move(slot));
  }
  return tuning;
}

GameObject* BuildCatalogueCarModel(const CarCatalogueEntry& entry, const TuningPriceList* prices, const CarClass* carClass) {
  const CarBlueprint blueprint = CatalogueCarBlueprint(entry);
  GameObject* car = BuildCar(blueprint);
  if (auto* controller = car->GetComponent<CarController>()) {
    // A car class sets both performance and fuel use, and the tank starts full. Without one, only
    // the engine torque is adjusted.
    if (carClass != nullptr) {
      ApplyDrivePerformance(*controller, {carClass->topSpeed, carClass->zeroToSixty});
      controller->useFuelConsumption = true;
      controller->fuelTankCapacity = controller->fuelTank = carClass->fuelTank;
      controller->fuelPerKilometre = carClass->fuelPerKilometre;
    } else {
      // Heavier cars get a stronger engine, so a bus still pulls away.
      controller->maxEngineTorque = 350 * std::max(1.0f, blueprint.mass / 1500);
    }
  }
  // Without a price list the car gets no tuning controller at all. The entry's name serves as the
  // car id.
  if (prices != nullptr) AddTuningSlots(*car, blueprint, *prices, entry.price, entry.name);
  AttachPlatesAndKits(*car, CarKitFittingFor(blueprint, entry.kitVariety));
  if (entry.police) AddPoliceEquipment(*car, blueprint);
  // Comes last, when tuning parts, plates, kits and police equipment are already attached.
  FitPaintAndWheelSizes(*car);
  return car;
}

}  // namespace cc
