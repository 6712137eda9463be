#pragma once
// A police car's light bar: its glowing parts are lit and darkened in a repeating pattern of
// timed steps; the car may have several patterns (modes), stepped through with "off" before the
// first. The light bar is this device's own: it is not sent to other players.

#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/render/material_property_block.h"

namespace cc {

class Renderer;

struct SirenStep {
  float duration = 0.5f;     // seconds the step lasts
  std::vector<bool> partsOn;  // by part index; a missing entry is dark
};

struct SirenModeData {
  std::string modeName;  // a label for setting the scene up
  std::vector<SirenStep> steps;
};

class CustomizablePoliceSiren : public Component {
 public:
  std::vector<Ref<Renderer>> sirenParts;
  int materialIndex = 0;
  std::string emissionProperty = "_EmissionColor";
  float emissionMultiplier = 1;
  std::vector<SirenModeData> customModes;

  int currentMode = 0;  // 0: off; k: customModes[k - 1]
  int currentStepIndex = 0;
  float stepTimer = 0;
  MaterialPropertyBlock propBlock;
  std::vector<Color> origColors;

  void Start() override;
  void Update() override;
  void ChangeMode();
  void ApplyStep(const SirenStep& step);
  void TurnOffAll();
  void UpdateMaterial(Renderer* part, bool on, Color originalColor);
};

}  // namespace cc
