#pragma once
// What the window draws, read back for the layout tests: a widget's object name, the part of it
// really drawn, and where an object's parts land on the screen through the main camera.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/desktop/ui_layout.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace cc::test {

inline std::string NameOf(const UiDrawItem& item) { return item.widget->gameObject().name(); }

// The part of the item that is really drawn (rows clipped by their list).
inline ScreenRect Visible(const UiDrawItem& item) {
  if (!item.clipped) return item.rect;
  const float x0 = std::max(item.rect.xMin, item.clip.xMin), y0 = std::max(item.rect.yMin, item.clip.yMin);
  const float x1 = std::min(item.rect.xMin + item.rect.width, item.clip.xMin + item.clip.width);
  const float y1 = std::min(item.rect.yMin + item.rect.height, item.clip.yMin + item.clip.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Where the object's drawn parts land on the screen (window pixels from the top-left corner).
inline ScreenRect OnScreen(const GameObject& object, int width, int height) {
  const Camera* camera = Camera::main();
  const Transform& eye = camera->transform();
  const float tanHalf = std::tan(camera->fieldOfView() * 0.5f * 3.14159265f / 180.0f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const MeshRenderer* part : object.GetComponentsInChildren<MeshRenderer>(false))
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
      const Vector3 view = Quaternion::Inverse(eye.rotation()) * (part->transform().TransformPoint(local) - eye.position());
      const float sx = (view.x / (view.z * tanHalf * aspect) + 1) * 0.5f * static_cast<float>(width);
      const float sy = (1 - view.y / (view.z * tanHalf)) * 0.5f * static_cast<float>(height);
      x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
    }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace cc::test
