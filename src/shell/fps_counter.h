#pragma once
// A smoothed frame-rate display ("NN FPS"); unpaces the frame loop when it starts so the
// figure shows what the machine can do.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_text.h"

namespace cc {

class FPSCounter : public Component {
 public:
  static constexpr int kTargetFrameRate = 365;

  Ref<Text> fpsText;

  void Start() override;
  void Update() override;
  float smoothedFrameTime() const { return deltaTime_; }

 private:
  float deltaTime_ = 0;
};

}  // namespace cc
