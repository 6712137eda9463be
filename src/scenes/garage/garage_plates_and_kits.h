#pragma once
// The garage's licence plate and body-kit corner: the plate editor (digit, letter and region
// buttons, the UR and FZ layouts, buy and cancel, a readout of the plate and a view of the rear
// plate) and one panel per step-through part the garage car has.

#include "platform/core/game_object.h"

namespace cc {

class TuningShopSession;

struct GaragePlateCorner {
  Ref<GameObject> editor;    // the plate editor's screen
  Ref<GameObject> rearView;  // the button that brings the camera to the rear plate
};

// `car` carries the plate (AttachPlatesAndKits); the editor's volume is placed at its rear plate.
GaragePlateCorner BuildGaragePlateAndKitPanels(GameObject& canvas, GameObject& car, TuningShopSession* session);

}  // namespace cc
