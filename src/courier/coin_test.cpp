/*
 * Answers only to a collider with the player's tag. The counter is optional: without one the coin
 * is still removed.
 */
#include "courier/coin_test.h"

#include "courier/courier_tags.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "progress/money_script.h"

namespace cc {

void CoinTest::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(courier_tags::kPlayer)) return;
  if (MoneyScript* counter = moneyScript.get()) counter->CheckMoney();
  Destroy(gameObject());
}

}  // namespace cc
