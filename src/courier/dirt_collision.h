#pragma once
// Dirt on the car: touching an obstacle shows the dirt mark until it is cleaned.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Decal;

class DirtCollision : public Component {
 public:
  Ref<Decal> selfObject;

  void OnTriggerEnter(Collider& other) override;
  void ClearSelf();
  bool dirty() const;
};

}  // namespace cc
