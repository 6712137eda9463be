#include "garage/car_paint_and_wheel_fitting.h"

#include <string>

#include "garage/body_paint_upgrade.h"
#include "garage/custom_wheel_scaler.h"
#include "garage/wheel_rim_paint.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/car_controller.h"

namespace cc {

namespace {
constexpr Color kRimColor{0.72f, 0.74f, 0.78f, 1};

void FitBodyPaint(GameObject& car) {
  for (CarBodyPaint* part : car.GetComponentsInChildren<CarBodyPaint>(true)) {
    if (dynamic_cast<BodyPaintUpgrade*>(part) != nullptr) continue;
    Renderer* renderer = part->paintedRenderer();
    if (renderer == nullptr) continue;
    auto* upgrade = part->gameObject().AddComponent<BodyPaintUpgrade>();
    upgrade->bodyRenderer = renderer;
    upgrade->model = renderer;
    upgrade->appliedColor = part->appliedColor;
  }
}

// A rim box a little wider than the tyre and two thirds of its height, so its colour shows from
// the side; the kit's wheel paint is moved onto it, the tyre keeps its rubber.
void FitRim(GameObject& model) {
  if (model.GetComponent<WheelRimPaint>() != nullptr) return;
  auto* tyre = model.GetComponentInChildren<MeshRenderer>(true);
  const Vector3 tyreSize = tyre != nullptr ? tyre->transform().localScale() : Vector3{0.25f, 0.7f, 0.7f};
  GameObject* rim = GameObject::Create("Rim");
  rim->transform().SetParent(&model.transform(), false);
  rim->transform().setLocalScale({tyreSize.x * 1.08f, tyreSize.y * 0.62f, tyreSize.z * 0.62f});
  auto* renderer = rim->AddComponent<MeshRenderer>();
  renderer->mesh = "car_rim";
  MaterialPtr material = Material::Create("Rim");
  material->SetColor("_BaseColor", kRimColor);
  renderer->setSharedMaterial(std::move(material));

  if (auto* kitPaint = model.GetComponent<CarWheelPaint>()) kitPaint->model = renderer;
  auto* rimPaint = model.AddComponent<WheelRimPaint>();
  rimPaint->meshRenderer = renderer;
  rimPaint->materialIndex = 0;
  rimPaint->model = renderer;
}

// The scaler sets the model's height to 2.9 x the physics radius; the model is given that scale
// now, with its parts shrunk to match, so the wheel looks the same until the player resizes it.
void SizeModelForScaler(GameObject& model, float radius) {
  const Vector3 scale = model.transform().localScale();
  if (scale.y == 0 || radius <= 0) return;
  const float factor = radius * CustomWheelScaler::kModelHeightPerRadius / scale.y;
  model.transform().setLocalScale(scale * factor);
  for (int i = 0; i < model.transform().childCount(); ++i) {
    Transform* child = model.transform().GetChild(i);
    child->setLocalScale(child->localScale() * (1 / factor));
    child->setLocalPosition(child->localPosition() * (1 / factor));
  }
}
}  // namespace

void FitPaintAndWheelSizes(GameObject& car) {
  FitBodyPaint(car);
  for (VehicleWheel* wheel : car.GetComponentsInChildren<VehicleWheel>(true)) {
    if (wheel->GetComponent<CustomWheelScaler>() != nullptr) continue;
    auto* scaler = wheel->gameObject().AddComponent<CustomWheelScaler>();
    scaler->isFrontWheel = car.transform().InverseTransformPoint(wheel->transform().position()).z >= 0;
    GameObject* model = wheel->wheelModel.get();
    if (model == nullptr) continue;
    FitRim(*model);
    if (WheelCollider* collider = wheel->wheelCollider()) SizeModelForScaler(*model, collider->radius());
  }
}

}  // namespace cc
