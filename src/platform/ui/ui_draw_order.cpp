/*
 * Turns the canvases into one back-to-front sequence of objects. Canvases drawn on their own are
 * sorted first, then each one's tree is walked parent before children, leaving out inner canvases
 * that have a turn of their own.
 */
#include "platform/ui/ui_draw_order.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_canvas.h"

namespace cc {
namespace {

bool Nested(const Canvas& canvas) {
  // The search starts at the parent so that a canvas does not count as its own encloser.
  const Transform* parent = canvas.transform().parent();
  return parent != nullptr && parent->gameObject().GetComponentInParent<Canvas>() != nullptr;
}

bool DrawnOnItsOwn(const Canvas& canvas) { return canvas.enabled() && (!Nested(canvas) || canvas.overrideSorting); }

}  // namespace

bool StartsOwnDrawing(const GameObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  return canvas != nullptr && canvas->enabled() && canvas->overrideSorting && Nested(*canvas);
}

namespace {

// `root` marks the canvas a pass starts from; without it, an overriding inner canvas would be
// skipped in its own pass too. An inactive object ends the walk for its whole subtree.
void Visit(const Transform& at, const std::function<void(const GameObject&)>& visit, bool root) {
  if (!at.gameObject().activeInHierarchy()) return;
  if (!root && StartsOwnDrawing(at.gameObject())) return;  // drawn at its own place in the order
  visit(at.gameObject());
  for (int i = 0; i < at.childCount(); ++i) Visit(*at.GetChild(i), visit, false);
}

}  // namespace

std::vector<Canvas*> RootCanvasesInDrawOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : FindObjectsOfType<Canvas>())
    if (DrawnOnItsOwn(*canvas)) roots.push_back(canvas);
  // Stable, so canvases with equal orders keep the sequence they were found in.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void VisitInDrawOrder(const std::function<void(const GameObject&)>& visit) {
  for (const Canvas* canvas : RootCanvasesInDrawOrder()) Visit(canvas->transform(), visit, true);
}

}  // namespace cc
