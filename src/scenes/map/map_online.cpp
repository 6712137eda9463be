#include "scenes/map/map_online.h"

#include "cars/selected_car_spawner.h"
#include "multiplayer/online_room_joiner.h"
#include "multiplayer/online_session.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {

void AddOnlineRoom(GameObject& hud, SelectedCarSpawner* spawner) {
  if (!OnlineSession::Active()) return;
  Text* status = AddText(hud, "OnlineStatus", "", 18);
  status->color = Color::White();
  // Along the bottom, under the order panels and right of the billboard note.
  Pin(status->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 6}, {460, 24});
  auto* joiner = GameObject::Create("OnlineRoom")->AddComponent<OnlineRoomJoiner>();
  joiner->spawner = spawner;
  joiner->status = status;
}

}  // namespace cc
