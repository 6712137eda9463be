#pragma once
// The map's view switch: from the car's chase camera to the keyboard-and-mouse fly camera, then
// to the touch free camera with its on-screen controls, and back. The button and the V key
// cycle it; while a free camera flies, the car stands still instead of taking the keys.

#include <string>

#include "platform/core/component.h"

namespace cc {

class GlobalDistanceCulling;
class Text;

class FreeCameraMode : public Component {
 public:
  enum class View { Car, Fly, Touch };

  Ref<GameObject> carCamera;      // the chase camera's object
  Ref<GameObject> flyCamera;      // carries the FlyCamera
  Ref<GameObject> touchRig;       // carries the FreeFromDesire, its camera a child
  Ref<GameObject> touchControls;  // joystick, sliders, look area and follow toggle
  Ref<Text> caption;              // the button's text
  Ref<GlobalDistanceCulling> culling;  // measured from whichever camera the player looks through

  View view() const { return view_; }
  void Cycle();
  void Show(View view);

  void Start() override;
  void Update() override;

  static std::string Caption(View view);

 private:
  const Ref<GameObject>& Eye(View view) const;
  void HoldCar(bool hold);
  View view_ = View::Car;
};

}  // namespace cc
