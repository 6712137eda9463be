/*
 * Builds a modal panel as one root object that carries the canvas, rectangle, backdrop image,
 * overlay and the panel component itself. Create comes first, and the Add methods then hang child
 * objects under that root through AddPlaced, which gives each its offset and size. The overlay
 * holds the close button, so SetCloseButton reaches it there rather than in the panel.
 */
#include "platform/ui/full_screen_panel.h"

#include "platform/ui/ui.h"

namespace cc {

FullScreenPanel* FullScreenPanel::Create(std::string name, Color backdrop, int sortingOrder) {
  GameObject* root = GameObject::Create(std::move(name));
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->scaleWithScreenSize = true;  // its texts and buttons fit a small window as the screens under it do
  root->AddComponent<RectTransform>();
  auto* image = root->AddComponent<Image>();
  image->color = backdrop;
  image->raycastTarget = true;
  root->AddComponent<UiOverlay>();  // a modal overlay: Esc closes it when it names a close button
  auto* panel = root->AddComponent<FullScreenPanel>();
  // Fits at once, so the backdrop has its stretched rectangle before the first Update.
  panel->Fit();
  return panel;
}

void FullScreenPanel::Fit() {
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (rect == nullptr) return;
  // Anchors on opposite corners with a zero size delta make the rectangle match its parent's area;
  // a leftover offset would shift it and a leftover delta would resize it.
  rect->SetStretch({0, 0}, {1, 1});
  rect->anchoredPosition = {};
  rect->sizeDelta = {};
}

GameObject* FullScreenPanel::AddPlaced(std::string name, Vector2 offset, Vector2 size) {
  GameObject* child = GameObject::Create(std::move(name));
  child->transform().SetParent(&transform(), false);
  auto* rect = child->AddComponent<RectTransform>();
  rect->anchoredPosition = offset;
  rect->sizeDelta = size;
  return child;
}

Text* FullScreenPanel::AddText(std::string name, std::string text, Vector2 offset, Vector2 size, int fontSize,
                               Color color) {
  auto* label = AddPlaced(std::move(name), offset, size)->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = TextAnchor::MiddleCenter;
  return label;
}

Button* FullScreenPanel::AddButton(std::string name, std::string caption, Vector2 offset, Vector2 size, Color tint) {
  GameObject* object = AddPlaced(std::move(name), offset, size);
  // The caption lives on a child object, where LocalizeCaption can find it by searching the
  // button's children.
  GameObject* label = GameObject::Create("Text");
  label->transform().SetParent(&object->transform(), false);
  auto* text = label->AddComponent<Text>();
  text->text = std::move(caption);
  text->fontSize = 22;
  text->color = Color::White();
  object->AddComponent<Image>()->color = tint;
  return object->AddComponent<Button>();
}

void FullScreenPanel::SetCloseButton(Button* button) {
  // Without an overlay on the object the call does nothing; a null button clears the earlier
  // choice.
  if (auto* overlay = GetComponent<UiOverlay>()) overlay->closeButton = button;
}

Slider* FullScreenPanel::AddSlider(std::string name, Vector2 offset, Vector2 size) {
  return AddPlaced(std::move(name), offset, size)->AddComponent<Slider>();
}

}  // namespace cc
