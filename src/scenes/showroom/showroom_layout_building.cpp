#include "scenes/showroom/showroom_layout_building.h"

#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

constexpr float kEdge = 16;

GameObject* Named(GameObject& parent, const char* name) {
  Transform* child = parent.transform().Find(name);
  return child != nullptr ? &child->gameObject() : nullptr;
}

void PinNamed(GameObject& parent, const char* name, Vector2 anchor, Vector2 offset, Vector2 size,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
  GameObject* object = Named(parent, name);
  if (object == nullptr) return;
  Pin(*object, anchor, anchor, offset, size);
  if (auto* text = object->GetComponent<Text>()) text->alignment = alignment;
}

}  // namespace

void LayOutShowroom(GameObject& canvas) {
  if (auto* root = canvas.GetComponent<Canvas>()) root->scaleWithScreenSize = true;
  PinNamed(canvas, "ShowroomMenuButton", {0, 1}, {kEdge, -kEdge}, {160, 48});
  PinNamed(canvas, "ShowroomTitle", {0.5f, 1}, {0, -kEdge}, {400, 44});
  PinNamed(canvas, "ShowroomMoneyLabel", {1, 1}, {-kEdge - 230, -kEdge}, {110, 40}, TextAnchor::MiddleLeft);
  PinNamed(canvas, "ShowroomMoney", {1, 1}, {-kEdge, -kEdge}, {230, 40}, TextAnchor::MiddleRight);
  PinNamed(canvas, "ShowroomCarName", {0.5f, 0}, {0, 150}, {700, 40});
  PinNamed(canvas, "ShowroomCarPrice", {0.5f, 0}, {0, 112}, {700, 34});
  if (GameObject* browse = Named(canvas, "ShowroomBrowse")) {
    PinNamed(*browse, "PreviousCarButton", {0.5f, 0}, {-330, 30}, {220, 56});
    PinNamed(*browse, "BuyButton", {0.5f, 0}, {-90, 30}, {220, 56});
    PinNamed(*browse, "SelectButton", {0.5f, 0}, {90 + 60, 30}, {100, 56});
    PinNamed(*browse, "NextCarButton", {0.5f, 0}, {330, 30}, {220, 56});
  }
  if (GameObject* drive = Named(canvas, "ShowroomDrive")) {
    PinNamed(*drive, "ShowroomChosen", {0.5f, 0}, {0, 100}, {400, 32});
    PinNamed(*drive, "ShowroomMapButton", {0.5f, 0}, {-140, 30}, {260, 56});
    PinNamed(*drive, "ShowroomBackButton", {0.5f, 0}, {140, 30}, {260, 56});
  }
}

}  // namespace cc
