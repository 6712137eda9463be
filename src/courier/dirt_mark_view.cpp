/*
 * Builds five thin "dirt" boxes as children of its object on waking, placed around the size of the
 * decal on that object, and then copies the decal's enabled state onto their renderers each frame.
 * Awake fills the list that LateUpdate walks; the decal itself is only read here.
 */
#include "courier/dirt_mark_view.h"

#include "platform/render/decal.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_building.h"

namespace cc {

void DirtMarkView::Awake() {
  Decal* decal = GetComponent<Decal>();
  decal_ = decal;
  // Only the width is used: with the fallback 1.9 the flank splashes sit at x = -0.95 and 0.95,
  // while heights and lengths are fixed.
  const Vector3 size = decal != nullptr ? decal->size : Vector3{1.9f, 0.9f, 4.3f};
  MaterialPtr mud = Material::Create("Dirt");
  mud->setColor({0.33f, 0.24f, 0.12f, 1});
  // Splashes along both flanks and over the bonnet.
  const struct {
    Vector3 at, scale;
  } splashes[] = {{{-size.x / 2, 0.55f, 0.6f}, {0.06f, 0.35f, 1.4f}},  {{size.x / 2, 0.55f, -0.7f}, {0.06f, 0.3f, 1.6f}},
                  {{-size.x / 2, 0.45f, -1.2f}, {0.06f, 0.25f, 0.9f}}, {{size.x / 2, 0.5f, 1.1f}, {0.06f, 0.3f, 0.8f}},
                  {{0.2f, 1.22f, 1.5f}, {0.9f, 0.05f, 0.7f}}};
  int k = 0;
  for (const auto& splash : splashes) {
    GameObject* part = Child(gameObject(), "Splash_" + std::to_string(k++));
    part->transform().setLocalPosition(splash.at);
    part->transform().setLocalScale(splash.scale);
    auto* renderer = part->AddComponent<MeshRenderer>();
    renderer->mesh = "dirt";
    renderer->setSharedMaterial(mud);
    renderer->setEnabled(decal != nullptr && decal->enabled());
    splashes_.emplace_back(renderer);
  }
}

void DirtMarkView::LateUpdate() {
  const Decal* decal = decal_.get();
  // A decal that is gone counts as disabled, so its splashes are hidden.
  const bool shown = decal != nullptr && decal->enabled();
  for (const Ref<MeshRenderer>& splash : splashes_)
    if (MeshRenderer* renderer = splash.get(); renderer != nullptr && renderer->enabled() != shown)
      renderer->setEnabled(shown);
}

}  // namespace cc
