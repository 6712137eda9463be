/*
 * Helpers that build UI objects in layers: labels and buttons start from a parented child object,
 * and pinning is placing plus an anchor.
 */
#include "platform/ui/ui_building.h"

#include "platform/ui/ui.h"

namespace cc {

GameObject* Child(GameObject& parent, std::string name) {
  GameObject* child = GameObject::Create(std::move(name));
  child->transform().SetParent(&parent.transform(), false);
  return child;
}

Text* AddText(GameObject& parent, std::string name, std::string initial, int fontSize) {
  auto* text = Child(parent, std::move(name))->AddComponent<Text>();
  text->text = std::move(initial);
  text->fontSize = fontSize;
  return text;
}

// The caption is a child object of its own, drawn after the button's object, and takes the default
// label size, not the 14 a bare Text starts with.
Button* AddButton(GameObject& parent, std::string name, std::string caption) {
  GameObject* object = Child(parent, std::move(name));
  AddText(*object, "Text", std::move(caption));
  return object->AddComponent<Button>();
}

RectTransform* Place(GameObject& object, Vector2 at, Vector2 size, Vector2 pivot) {
  auto* rect = object.GetComponent<RectTransform>();
  if (rect == nullptr) rect = object.AddComponent<RectTransform>();
  rect->pivot = pivot;
  rect->anchoredPosition = at;
  rect->sizeDelta = size;
  return rect;
}

RectTransform* Pin(GameObject& object, Vector2 anchor, Vector2 pivot, Vector2 offset, Vector2 size) {
  RectTransform* rect = Place(object, offset, size, pivot);
  // Placing sets no anchors. Both anchors become the same point here, so nothing stretches and
  // `size` stays the full size.
  rect->SetAnchor(anchor);
  return rect;
}

}  // namespace cc
