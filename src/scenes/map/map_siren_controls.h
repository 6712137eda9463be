#pragma once
// The map's police controls: the light bar button and four siren buttons, shown while the
// player drives a car that has them.

namespace cc {

class GameObject;

void AddSirenControls(GameObject& hud);

}  // namespace cc
