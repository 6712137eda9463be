/*
 * Assembles a car as a tree of game objects from a blueprint's measurements. BuildCar makes the
 * root with its rigid body, then hangs the painted shell, the optional cabin with its roof, the
 * four wheels and the customisation managers below it. The drawn boxes come from AddModel, which
 * puts the scale on a separate child so that the objects holding colliders and paint stay
 * unscaled. The wheels are written straight into the controller's slots, and the bonnet camera
 * point is worked out from the same measurements as the body.
 */
#include "platform/vehicle/car_builder.h"

#include <algorithm>

#include "platform/vehicle/car_sounds.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

namespace {
constexpr float kWheelWidth = 0.25f;

MeshRenderer* AddModel(GameObject& parent, const std::string& name, const char* mesh, Vector3 size, Color color) {
  GameObject* model = GameObject::Create(name);
  model->transform().SetParent(&parent.transform(), false);
  model->transform().setLocalScale(size);
  auto* renderer = model->AddComponent<MeshRenderer>();
  renderer->mesh = mesh;
  // A new material per call: recolouring one part's material leaves the other parts, and other
  // cars, as they are.
  MaterialPtr material = Material::Create(name);
  material->setColor(color);
  renderer->setSharedMaterial(std::move(material));
  return renderer;
}
}  // namespace

Vector3 BonnetCameraPoint(const CarBlueprint& blueprint) {
  constexpr float kOverBonnet = 0.38f;  // eye height over the bonnet
  constexpr float kAheadOfGlass = 0.3f;
  constexpr float kBehindNose = 0.45f;
  const float bodyTop = blueprint.bodyHeight + blueprint.bodySize.y / 2;
  const float nose = blueprint.bodySize.z / 2;
  const bool cabin = blueprint.cabinSize.x > 0 && blueprint.cabinSize.y > 0 && blueprint.cabinSize.z > 0;
  // Without a cabin the glass counts as ending at the tail, so the limits below settle on the
  // middle of the car: the default body gives -2.1 here, then max(-1.8, 0) = 0.
  const float glassFront = cabin ? blueprint.cabinOffset + blueprint.cabinSize.z / 2 : -nose;
  // Ahead of the glasshouse, so the camera never looks out from inside it, but over the bonnet.
  const float z = std::min(std::max(glassFront + kAheadOfGlass, 0.0f), nose - kBehindNose);
  // The outer max has the last word over the nose limit. With the default nose at 2.1, glass
  // ending at 0.8 gives z = 1.1 and stays there; glass reaching 2.1 is first held back to 1.65,
  // inside the cabin, and then pushed out to 2.15.
  return {0, bodyTop + kOverBonnet, std::max(z, glassFront + 0.05f)};
}

GameObject* BuildCar(const CarBlueprint& blueprint) {
  GameObject* car = GameObject::Create(blueprint.name);
  auto* body = car->AddComponent<Rigidbody>();
  body->setMass(blueprint.mass);
  // With the defaults this is 0.45, well below the body box's centre at 0.8, which makes the car
  // less ready to roll over in bends.
  body->setCenterOfMass({0, blueprint.wheelHeight - 0.1f, 0});
  body->setAngularDrag(0.05f);

  GameObject* shell = GameObject::Create("Body");
  shell->transform().SetParent(&car->transform(), false);
  shell->transform().setLocalPosition({0, blueprint.bodyHeight, 0});
  shell->AddComponent<BoxCollider>()->setSize(blueprint.bodySize);
  auto* paint = shell->AddComponent<CarBodyPaint>();
  paint->appliedColor = blueprint.bodyColor;
  paint->model = AddModel(*shell, "BodyModel", "car_body", blueprint.bodySize, blueprint.bodyColor);

  // One size of zero or less is enough to leave the cabin out; BonnetCameraPoint uses the same
  // test and has to agree with it.
  if (blueprint.cabinSize.x > 0 && blueprint.cabinSize.y > 0 && blueprint.cabinSize.z > 0) {
    constexpr float kRoofThickness = 0.06f;
    GameObject* cabin = GameObject::Create("Cabin");
    cabin->transform().SetParent(&car->transform(), false);
    const float bodyTop = blueprint.bodyHeight + blueprint.bodySize.y / 2;
    cabin->transform().setLocalPosition({0, bodyTop + blueprint.cabinSize.y / 2, blueprint.cabinOffset});
    AddModel(*cabin, "GlassModel", "car_glass", blueprint.cabinSize, blueprint.glassColor);
    GameObject* roof = GameObject::Create("Roof");
    roof->transform().SetParent(&cabin->transform(), false);
    roof->transform().setLocalPosition({0, blueprint.cabinSize.y / 2, 0});
    auto* roofPaint = roof->AddComponent<CarBodyPaint>();
    roofPaint->appliedColor = blueprint.bodyColor;
    // Slightly larger than the glass, so the roof's edge stands out over the sides instead of
    // lying in the same plane.
    const Vector3 roofSize{blueprint.cabinSize.x * 1.02f, kRoofThickness, blueprint.cabinSize.z * 1.02f};
    roofPaint->model = AddModel(*roof, "RoofModel", "car_roof", roofSize, blueprint.bodyColor);
  }

  auto* controller = car->AddComponent<CarController>();
  controller->bonnetCameraPoint = BonnetCameraPoint(blueprint);
  struct Corner {
    const char* name;
    float side;
    float end;
  };
  const Corner corners[] = {{"FrontLeftWheel", -1, 1}, {"FrontRightWheel", 1, 1}, {"RearLeftWheel", -1, -1},
                            {"RearRightWheel", 1, -1}};
  // Same order as `corners`, because the loop pairs the two by index; swapping entries in only one
  // of them would put a wheel in the wrong slot.
  Ref<VehicleWheel>* slots[] = {&controller->frontLeftWheel, &controller->frontRightWheel,
                                &controller->rearLeftWheel, &controller->rearRightWheel};
  for (int i = 0; i < 4; ++i) {
    const Corner& corner = corners[i];
    const bool front = corner.end > 0;
    GameObject* wheel = GameObject::Create(corner.name);
    wheel->transform().SetParent(&car->transform(), false);
    wheel->transform().setLocalPosition(
        {corner.side * blueprint.track / 2, blueprint.wheelHeight, corner.end * blueprint.wheelBase / 2});
    auto* collider = wheel->AddComponent<WheelCollider>();
    collider->setRadius(blueprint.wheelRadius);
    collider->setSuspensionDistance(blueprint.suspensionDistance);
    // Springs sized for a quarter of the car: about a third of the travel taken at rest.
    collider->suspensionSpring = blueprint.mass * 9.81f / 4 / (blueprint.suspensionDistance * 0.35f);
    // Taken from the spring, so it must be set after it. For the default car the spring is 3678.75
    // / 0.105, about 35,000, and the damper about 4,200. The blueprint's suspensionDistance must
    // be above zero.
    collider->suspensionDamper = collider->suspensionSpring * 0.12f;
    auto* kitWheel = wheel->AddComponent<VehicleWheel>();
    kitWheel->canSteer = front;
    kitWheel->canPower = blueprint.frontWheelDrive ? front : !front;
    kitWheel->canHandbrake = !front;

    GameObject* model = GameObject::Create(std::string(corner.name) + "Model");
    // Parented to the car, not to the wheel: VehicleWheel::LateUpdate writes the collider's world
    // pose into this object, and the start position only holds until then.
    model->transform().SetParent(&car->transform(), false);
    model->transform().setLocalPosition(wheel->transform().localPosition());
    auto* wheelPaint = model->AddComponent<CarWheelPaint>();
    const float diameter = blueprint.wheelRadius * 2;
    wheelPaint->model = AddModel(*model, "Tyre", "car_wheel", {kWheelWidth, diameter, diameter}, blueprint.wheelColor);
    kitWheel->wheelModel = model;
    *slots[i] = kitWheel;
  }

  GameObject* parts = GameObject::Create("Customization");
  parts->transform().SetParent(&car->transform(), false);
  parts->AddComponent<CustomizationPaintManager>();
  parts->AddComponent<CustomizationWheelManager>();
  parts->AddComponent<CustomizationUpgradeManager>();
  car->AddComponent<CustomizationApplier>();
  car->AddComponent<CarSounds>();
  return car;
}

}  // namespace cc
