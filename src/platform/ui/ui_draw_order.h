#pragma once
// The order the UI is drawn in, which is also the order it is stacked in for the pointer: the
// active root canvases by sorting order (then creation order), each one's active objects depth
// first in hierarchy order (an inner canvas that overrides the sorting takes its own place).
// What comes later lies on top.

#include <functional>
#include <vector>

#include "platform/core/game_object.h"

namespace cc {

class Canvas;

// The canvases drawn on their own (outermost ones, and inner ones that override the sorting).
std::vector<Canvas*> RootCanvasesInDrawOrder();
// An inner canvas that overrides the sorting: the outer canvas's drawing passes over it.
bool StartsOwnDrawing(const GameObject& object);

// Every active object of every root canvas, in drawing order.
void VisitInDrawOrder(const std::function<void(const GameObject&)>& visit);

}  // namespace cc
