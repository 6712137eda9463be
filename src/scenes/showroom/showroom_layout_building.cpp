/*
 * Pins every showroom piece to a screen edge in one pass, once the scene's builder has made them
 * all.
 */
#include "scenes/showroom/showroom_layout_building.h"

#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

constexpr float kEdge = 16;

void PinAt(const Ref<GameObject>& piece, Vector2 anchor, Vector2 offset, Vector2 size,
           TextAnchor alignment = TextAnchor::MiddleCenter) {
  GameObject* object = piece.get();
  // An unset piece is skipped, so a partly filled set still lays out.
  if (object == nullptr) return;
  // The anchor doubles as the pivot, so offsets run from the matching edge: negative x moves
  // inwards from the right, negative y down from the top.
  Pin(*object, anchor, anchor, offset, size);
  if (auto* text = object->GetComponent<Text>()) text->alignment = alignment;
}

}  // namespace

void LayOutShowroom(GameObject& canvas, const ShowroomPieces& pieces) {
  if (auto* root = canvas.GetComponent<Canvas>()) root->scaleWithScreenSize = true;
  PinAt(pieces.menuButton, {0, 1}, {kEdge, -kEdge}, {160, 48});
  PinAt(pieces.title, {0.5f, 1}, {0, -kEdge}, {400, 44});
  PinAt(pieces.moneyLabel, {1, 1}, {-kEdge - 230, -kEdge}, {110, 40}, TextAnchor::MiddleLeft);
  PinAt(pieces.money, {1, 1}, {-kEdge, -kEdge}, {230, 40}, TextAnchor::MiddleRight);
  PinAt(pieces.carName, {0.5f, 0}, {0, 150}, {700, 40});
  PinAt(pieces.carPrice, {0.5f, 0}, {0, 112}, {700, 34});
  PinAt(pieces.previous, {0.5f, 0}, {-330, 30}, {220, 56});
  PinAt(pieces.buy, {0.5f, 0}, {-90, 30}, {220, 56});
  PinAt(pieces.select, {0.5f, 0}, {90 + 60, 30}, {100, 56});
  PinAt(pieces.next, {0.5f, 0}, {330, 30}, {220, 56});
  PinAt(pieces.chosen, {0.5f, 0}, {0, 100}, {400, 32});
  // These share the browse buttons' row because the two panels take turns; they span -270 to -10
  // and 10 to 270.
  PinAt(pieces.toMap, {0.5f, 0}, {-140, 30}, {260, 56});
  PinAt(pieces.otherCar, {0.5f, 0}, {140, 30}, {260, 56});
}

}  // namespace cc
