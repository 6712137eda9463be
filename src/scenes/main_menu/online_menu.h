#pragma once
// The menu's way into online rooms: server address, room name and the player's nickname, a
// button to open a room on this machine, and the way into the map in the room.

#include "platform/core/game_object.h"

namespace cc {

class LoadingScenes;

// What AddOnlineMenu made.
struct OnlineMenuPieces {
  Ref<GameObject> panel;       // the window over the menu, hidden until opened
  Ref<GameObject> openButton;  // on the menu canvas
};

OnlineMenuPieces AddOnlineMenu(GameObject& menuCanvas, LoadingScenes& loader);

}  // namespace cc
