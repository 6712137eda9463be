#include "scenes/main_menu_scene.h"

#include "platform/engine.h"

namespace cc {

void BuildMainMenuScene() { GameObject::Create("MainMenu"); }

}  // namespace cc
