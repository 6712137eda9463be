#pragma once
// The boot scene's builder: the starter behind its loading screen, which brings up the main menu.

namespace cc {

// The first scene: it only brings up the main menu.
void BuildBootScene();

}  // namespace cc
