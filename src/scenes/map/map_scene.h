#pragma once
// The map scene's builder: the city with its traffic and parked cars, the player's car and its
// controls, the courier work, the driving screen, the free cameras and the online room.

namespace cc {

void BuildMapScene();

}  // namespace cc
