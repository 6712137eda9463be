#pragma once
// Shows where the courier order goes: a tall beacon with a pad the size of the reach zone at
// the current target (amber for the pick-up, green for the delivery), and a status line with
// the leg of the trip and the distance left.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class MeshRenderer;
class Text;

class CourierTargetView : public Component {
 public:
  Ref<GameObject> beacon;  // moved to the target, shown while there is one
  Ref<MeshRenderer> column;
  Ref<MeshRenderer> pad;
  Ref<Text> statusText;

  void LateUpdate() override;

 private:
  // What the status line shows now: the number is formatted only when it changes.
  double shownMetres_ = -1;
  bool shownWithPackage_ = false;
};

// The beacon objects and the view, under "CourierTarget".
CourierTargetView* BuildCourierTargetView(Text* statusText);

}  // namespace cc
