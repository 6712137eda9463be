#pragma once
// Hides the courier notices (picked up, delivered, cancelled) again a moment after the order
// cycle shows them.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class NoticeAutoHide : public Component {
 public:
  std::vector<Ref<GameObject>> notices;
  float showFor = 2.5f;  // seconds of real time

  void Update() override;

 private:
  std::vector<float> shownFor_;
};

}  // namespace cc
