#include "scenes/game_scenes.h"

#include "platform/core/engine.h"
#include "platform/navigation/navmesh_system.h"
#include "scenes/boot_scene.h"
#include "scenes/garage_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/map_scene.h"
#include "scenes/scene_names.h"
#include "scenes/showroom_scene.h"

namespace cc {

void RegisterGameScenes(Engine& engine) {
  // Made before any scene loads, so every load builds that scene's navigation mesh at once.
  engine.System<NavMeshSystem>();
  engine.RegisterScene(scene_names::kBoot, BuildBootScene);
  engine.RegisterScene(scene_names::kMainMenu, BuildMainMenuScene);
  engine.RegisterScene(scene_names::kGarage, BuildGarageScene);
  engine.RegisterScene(scene_names::kMap, BuildMapScene);
  engine.RegisterScene(scene_names::kShowroom, BuildShowroomScene);
}

}  // namespace cc
