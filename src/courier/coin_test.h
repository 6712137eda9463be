#pragma once
// A coin on the road: the player's car touching it refreshes the coin counter's text and
// takes the coin out of the scene.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class MoneyScript;

class CoinTest : public Component {
 public:
  Ref<MoneyScript> moneyScript;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace cc
