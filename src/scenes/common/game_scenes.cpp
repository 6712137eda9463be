/*
 * Ties each scene name to the function that builds that scene, once the game's meshes are
 * registered. The map also gets a preparation function, registered under the same name as its
 * builder so that the two belong together.
 */
#include "scenes/common/game_scenes.h"

#include "platform/core/engine.h"
#include "presentation/game_meshes.h"
#include "scenes/boot/boot_scene.h"
#include "scenes/garage/garage_scene.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/map/map_preparation.h"
#include "scenes/map/map_scene.h"
#include "scenes/common/scene_names.h"
#include "scenes/showroom/showroom_scene.h"

namespace cc {

void RegisterGameScenes(Engine& engine) {
  RegisterGameMeshes();
  engine.RegisterScene(scene_names::kBoot, BuildBootScene);
  engine.RegisterScene(scene_names::kMainMenu, BuildMainMenuScene);
  engine.RegisterScene(scene_names::kGarage, BuildGarageScene);
  engine.RegisterScene(scene_names::kMap, BuildMapScene);
  RegisterScenePreparation(scene_names::kMap, PrepareMap);
  engine.RegisterScene(scene_names::kShowroom, BuildShowroomScene);
}

}  // namespace cc
