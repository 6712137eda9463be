#pragma once
// The menu's way into online rooms: server address, room name and the player's nickname, a
// button to open a room on this machine, and the way into the map in the room.

namespace cc {

class GameObject;
class LoadingScenes;

void AddOnlineMenu(GameObject& menuCanvas, LoadingScenes& loader);

}  // namespace cc
