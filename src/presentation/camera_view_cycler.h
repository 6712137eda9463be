#pragma once
// The camera key of the map (C, or the gamepad's East button): steps the player camera through
// chase, far chase and bonnet views.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarCamera;

enum class CameraView { Chase, FarChase, Bonnet };

class CameraViewCycler : public Component {
 public:
  Ref<CarCamera> carCamera;  // found on this object when unset

  CameraView view() const { return view_; }
  void SetView(CameraView view);
  void Next();

  void Start() override;
  void Update() override;

 private:
  CameraView view_ = CameraView::Chase;
};

}  // namespace cc
