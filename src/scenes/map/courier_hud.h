#pragma once
// The courier HUD of the map: the order offer with accept and decline, the order under way with
// its pay, status and cancel button, the info panel between orders, the notices, the score,
// best score, coins and odometer, and the fuel and car-wash buttons.

#include "platform/core/game_object.h"

namespace cc {

class MoneyAdder;
class MoneyScript;
class Text;

struct CourierHud {
  MoneyAdder* hud = nullptr;
  MoneyScript* coins = nullptr;
  Text* score = nullptr;
  Text* best = nullptr;
  Text* bestInInfo = nullptr;
  Text* distance = nullptr;
  Text* status = nullptr;
};

// `moneyText` is the map's money text, which the HUD keeps current too.
CourierHud BuildCourierHud(Text* moneyText);

}  // namespace cc
