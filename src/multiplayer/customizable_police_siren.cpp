/*
 * Lights and darkens the siren parts by overriding their emission colour through property blocks.
 * Start records each part's original colour, which Update needs for a lit part; Update then
 * advances the step timer and applies the current step. ChangeMode only moves the mode and rewinds
 * the step, so the parts change at the next Update.
 */
#include "multiplayer/customizable_police_siren.h"

#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace cc {

namespace {

bool HasSlot(const Renderer* part, int slot) { return part != nullptr && slot >= 0 && slot < part->materialCount(); }

}  // namespace

void CustomizablePoliceSiren::Start() {
  propBlock = MaterialPropertyBlock();
  origColors.clear();
  for (const Ref<Renderer>& handle : sirenParts) {
    Renderer* part = handle.get();
    // White stands in for a missing part, slot or property, and is still pushed, so that
    // origColors keeps the same indices as sirenParts.
    Color original = Color::White();
    if (HasSlot(part, materialIndex)) {
      const MaterialPtr& shared = part->sharedMaterials()[static_cast<std::size_t>(materialIndex)];
      if (shared != nullptr && shared->HasProperty(emissionProperty)) original = shared->GetColor(emissionProperty);
    }
    origColors.push_back(original);
  }
  for (const Ref<Renderer>& handle : sirenParts) {
    Renderer* part = handle.get();
    if (!HasSlot(part, materialIndex)) continue;
    const MaterialPtr& own = part->materials()[static_cast<std::size_t>(materialIndex)];
    if (own != nullptr) own->EnableKeyword("_EMISSION");
  }
}

void CustomizablePoliceSiren::Update() {
  if (currentMode == 0 || customModes.empty()) {
    TurnOffAll();
    return;
  }
  const int mode = currentMode - 1;
  // With two patterns, a currentMode of 3 gives index 2, which is out of range: the mode falls
  // back to off, and the parts go dark on the next Update.
  if (mode < 0 || mode >= static_cast<int>(customModes.size())) {
    currentMode = 0;
    return;
  }
  const std::vector<SirenStep>& steps = customModes[static_cast<std::size_t>(mode)].steps;
  if (steps.empty()) return;  // a pattern without steps leaves the parts as they are
  if (currentStepIndex < 0 || currentStepIndex >= static_cast<int>(steps.size())) currentStepIndex = 0;
  stepTimer += Time::deltaTime();
  if (stepTimer >= steps[static_cast<std::size_t>(currentStepIndex)].duration) {
    // Moves on by one step at most per update and wraps round: with two steps, index 1 goes to (1
    // + 1) % 2 = 0.
    currentStepIndex = (currentStepIndex + 1) % static_cast<int>(steps.size());
    stepTimer = 0;  // time past the step's end is dropped
  }
  ApplyStep(steps[static_cast<std::size_t>(currentStepIndex)]);
}

void CustomizablePoliceSiren::ApplyStep(const SirenStep& step) {
  for (std::size_t i = 0; i < sirenParts.size(); ++i) {
    const bool on = i < step.partsOn.size() && step.partsOn[i];
    UpdateMaterial(sirenParts[i].get(), on, i < origColors.size() ? origColors[i] : Color::White());
  }
}

void CustomizablePoliceSiren::TurnOffAll() {
  for (std::size_t i = 0; i < sirenParts.size(); ++i)
    UpdateMaterial(sirenParts[i].get(), false, i < origColors.size() ? origColors[i] : Color::White());
}

void CustomizablePoliceSiren::UpdateMaterial(Renderer* part, bool on, Color originalColor) {
  if (part == nullptr) return;
  part->GetPropertyBlock(propBlock, materialIndex);
  const float k = emissionMultiplier;
  // The multiplier scales alpha too: at 2, an original of (1, 0, 0, 1) is lit as (2, 0, 0, 2).
  propBlock.SetColor(emissionProperty, on ? Color{originalColor.r * k, originalColor.g * k, originalColor.b * k,
                                                  originalColor.a * k}
                                          : Color{0, 0, 0, 1});
  part->SetPropertyBlock(propBlock, materialIndex);
}

void CustomizablePoliceSiren::ChangeMode() {
  currentStepIndex = 0;
  stepTimer = 0;
  ++currentMode;
  // With two patterns the calls go 0, 1, 2, 0; without patterns the mode stays 0.
  if (currentMode > static_cast<int>(customModes.size())) currentMode = 0;
}

}  // namespace cc
