#pragma once
// A letters-only plate panel: binds its buttons to the letter controller of the car in its
// trigger volume. It neither charges nor stores; the plate editor's purchase stores the letters.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_button.h"

namespace cc {

class UZBBukva;

class TuningBukva : public Component {
 public:
  Ref<UZBBukva> currentPlateController;
  std::vector<Ref<Button>> incrementButtons;
  std::vector<Ref<Button>> decrementButtons;
  Ref<Button> URnomer;
  Ref<Button> FZnomer;

  void OnTriggerEnter(Collider& other) override;
  // The physics reports no leaving; the scene calls this when the car leaves the volume.
  void OnTriggerExit() { currentPlateController.reset(); }
  void BindButtons();
};

}  // namespace cc
