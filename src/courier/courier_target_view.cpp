/*
 * Reads the current courier order each frame and mirrors it in a beacon and a status line. The
 * view only reads the order and never changes it; both outputs follow the same `going` test, and
 * either may be missing without stopping the other. BuildCourierTargetView creates the objects and
 * wires them up.
 */
#include "courier/courier_target_view.h"

#include <cmath>
#include <string>

#include "courier/courier_wander.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_building.h"
#include "platform/ui/localization.h"

namespace cc {
namespace {

constexpr Color kPickUp{1.0f, 0.7f, 0.1f, 1};
constexpr Color kDelivery{0.2f, 0.95f, 0.35f, 1};

MeshRenderer* Shape(GameObject& parent, const char* name, Vector3 at, Vector3 size) {
  GameObject* part = Child(parent, name);
  part->transform().setLocalPosition(at);
  part->transform().setLocalScale(size);
  auto* renderer = part->AddComponent<MeshRenderer>();
  renderer->mesh = name;
  renderer->setSharedMaterial(Material::Create(name));
  renderer->castShadows = false;
  return renderer;
}

}  // namespace

void CourierTargetView::LateUpdate() {
  const CourierWander* cycle = CourierWander::Current();
  const bool going = cycle != nullptr && cycle->orderAccepted && cycle->HasTarget();
  if (GameObject* marker = beacon.get()) {
    // Switched only on a change, so SetActive is not called every frame.
    if (marker->activeSelf() != going) marker->SetActive(going);
    if (going) {
      marker->transform().setPosition(cycle->currentTarget);
      const Color colour = cycle->hasPackage ? kDelivery : kPickUp;
      for (const Ref<MeshRenderer>& part : {column, pad})
        if (part) part->sharedMaterial()->setColor(colour);
    }
  }
  if (Text* status = statusText.get()) {
    if (!going) {
      status->text.clear();
      // No real distance rounds to -1, so the next order rewrites the line.
      shownMetres_ = -1;
      return;
    }
    // The straight-line distance, not the length of the drawn route.
    const float left = Vector3::Distance(cycle->transform().position(), cycle->currentTarget);
    const double metres = std::round(left);
    // Compared after rounding: going from 120.4 to 119.8 m still shows 120, so nothing is
    // formatted. A change of leg rewrites the text even at the same distance.
    if (metres == shownMetres_ && cycle->hasPackage == shownWithPackage_ && !status->text.empty()) return;
    shownMetres_ = metres;
    shownWithPackage_ = cycle->hasPackage;
    status->text = Translate(cycle->hasPackage ? "courier.toDelivery" : "courier.toPickUp", {FormatNumber(metres, "N0")});
  }
}

CourierTargetView* BuildCourierTargetView(Text* statusText) {
  GameObject* root = GameObject::Create("CourierTarget");
  auto* view = root->AddComponent<CourierTargetView>();
  // The beacon is a child, so hiding it leaves the object that carries the view active.
  GameObject* beacon = Child(*root, "Beacon");
  view->column = Shape(*beacon, "BeaconColumn", {0, 9, 0}, {0.5f, 18, 0.5f});
  // The 3.6 scale is twice CourierWander's default reachDistance of 1.8; changing one calls for
  // changing the other.
  view->pad = Shape(*beacon, "BeaconPad", {0, -0.15f, 0}, {3.6f, 0.04f, 3.6f});
  beacon->SetActive(false);
  view->beacon = beacon;
  view->statusText = statusText;
  return view;
}

}  // namespace cc
