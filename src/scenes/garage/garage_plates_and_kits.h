#pragma once
// The garage's licence plate and body-kit panel: the plate editor (digit, letter and region
// buttons, the UR and FZ layouts, buy and cancel, a readout of the plate, each character under
// its arrows) and one row per step-through part the garage car has; and the button that shows
// the rear plate.

#include "platform/core/game_object.h"

namespace cc {

class TuningShopSession;

struct GaragePlateCorner {
  Ref<GameObject> panel;     // the editor and the part rows, opened as one of the garage's categories
  Ref<GameObject> editor;    // the plate editor's screen
  Ref<GameObject> rearView;  // the button that brings the camera to the rear plate
};

// `car` carries the plate (AttachPlatesAndKits); the editor's volume is placed at its rear plate.
GaragePlateCorner BuildGaragePlateAndKitPanels(GameObject& canvas, GameObject& car, TuningShopSession* session);

}  // namespace cc
