#pragma once
// The map in an online room: the room joiner and its status line, when the player chose a room.

namespace cc {

class GameObject;
class SelectedCarSpawner;

void AddOnlineRoom(GameObject& hud, SelectedCarSpawner* spawner);

}  // namespace cc
