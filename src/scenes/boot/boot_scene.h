#pragma once

namespace cc {

// The first scene: it only brings up the main menu.
void BuildBootScene();

}  // namespace cc
