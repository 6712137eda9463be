#include "platform/ui/ui_rect_transform.h"

namespace cc {

Vector2 RectTransform::ScreenPosition() const {
  Vector2 position = anchoredPosition;
  for (const Transform* at = transform().parent(); at != nullptr; at = at->parent())
    if (const RectTransform* outer = at->gameObject().GetComponent<RectTransform>()) return outer->ScreenPosition() + position;
  return position;
}

ScreenRect RectTransform::ScreenRectangle() const {
  const Vector2 at = ScreenPosition();
  return {at.x - sizeDelta.x * pivot.x, at.y - sizeDelta.y * pivot.y, sizeDelta.x, sizeDelta.y};
}

}  // namespace cc
