#include "scenes/map/map_courier.h"

#include "courier/courier_wander.h"
#include "platform/core/game_object.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/ui_text.h"
#include "scenes/map/courier_city.h"
#include "scenes/map/courier_hud.h"
#include "courier/courier_target_view.h"
#include "courier/follow_player_car.h"
#include "courier/player_car_rig.h"
#include "city/traffic/traffic_builder.h"

namespace cc {

void BuildCourierWork(const CityLayout& city, Vector3 playerStart, Text* moneyText) {
  const CourierHud hud = BuildCourierHud(moneyText);
  BuildCourierPoints(city);
  BuildObstacles(city);
  BuildCoins(city, hud.coins);
  BuildTraffic(city, playerStart);
  BuildCourierTargetView(hud.status);
  // The order cycle rides on the driven car; its follower moves it there before it looks.
  GameObject* courier = GameObject::Create("Courier");
  courier->transform().setPosition(playerStart);
  courier->AddComponent<FollowPlayerCar>();
  courier->AddComponent<LineRenderer>();
  // A car is served once it stands on the target's pad (3.6 m across), not only at its centre.
  courier->AddComponent<CourierWander>()->reachDistance = 3.5f;
  auto* rig = GameObject::Create("PlayerCarRig")->AddComponent<PlayerCarRig>();
  rig->scoreText = hud.score;
  rig->maxText = hud.best;
  rig->maxText2 = hud.bestInInfo;
  rig->distanceText = hud.distance;
}

}  // namespace cc
