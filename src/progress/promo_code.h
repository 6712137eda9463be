#pragma once
// The promo code entry panel: the confirm button calls SetThePromo, which redeems what the
// player typed and shows the success or the refusal panel.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class GameObject;
class InputField;
class Manager;

class PromoCode : public Component {
 public:
  Ref<GameObject> PromoActive;  // shown when a code was redeemed; may be empty
  Ref<GameObject> PromoCancel;  // shown when a code was refused; may be empty
  Ref<InputField> inputPromo;
  Ref<Manager> manager;  // any progress manager of the scene, found at start

  void Start() override;
  void SetThePromo();
};

}  // namespace cc
