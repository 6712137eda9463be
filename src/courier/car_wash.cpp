/*
 * Charges for a wash when the car is dirty, and clears the dirt only if RasxodKurrier answers
 * true.
 */
#include "courier/car_wash.h"

#include "courier/dirt_collision.h"
#include "courier/money_adder.h"
#include "platform/core/engine.h"

namespace cc {

void CarWash::Wash() {
  DirtCollision* dirt = FindObjectOfType<DirtCollision>();
  MoneyAdder* pay = money.get();
  if (dirt == nullptr || !dirt->dirty() || pay == nullptr) return;
  if (pay->RasxodKurrier(kCarWashCost)) dirt->ClearSelf();
}

}  // namespace cc
