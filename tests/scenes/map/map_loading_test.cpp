// The map behind the menu's scene loader: made during the loader's wait (its navigation mesh on a
// worker thread, the chosen car's model on a frame of the wait), so the switch takes the prepared
// mesh and the map is playable on its first frame; the menu builds no car at all. (Frames here
// take no real time, so the switch may still wait for the worker; the benchmark times it.) Leaving or
// quitting while the loading screen waits stops the worker cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cars/car_showroom.h"
#include "platform/core/application.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/vehicle_kit.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "shell/loading_scenes.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

EngineOptions InFolder(const std::filesystem::path& folder) {
  EngineOptions options = EngineHarness::DefaultOptions();
  options.dataDirectory = folder;
  return options;
}

int MadeCars() {
  int made = 0;
  for (const VehicleKit::CarModel& car : VehicleKit::Get().cars()) made += car.made();
  return made;
}

// The game started on the menu, as main does, with the loader asked for the map.
void AskForTheMap(EngineHarness& h) {
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  h.Step();
  EXPECT_EQ(MadeCars(), 0) << "the menu builds no car";
  LoadingScenes* loader = FindObjectOfType<LoadingScenes>();
  ASSERT_NE(loader, nullptr);
  loader->LoadSceneAsync(scene_names::kMap);
}

TEST(MapLoading, TheMapIsMadeDuringTheWaitAndPlayableOnItsFirstFrame) {
  test::TempDir dir;  // a first start: no stored navigation mesh
  constexpr int kChosen = 2;
  {
    EngineHarness setup(InFolder(dir.path()));  // the choice stored by an earlier visit to the showroom
    PlayerPrefs::SetInt(CarShowroom::kSelectedCarKey, kChosen);
    PlayerPrefs::Save();
  }
  EngineHarness game(InFolder(dir.path()));
  game.engine().setConsoleLog(false);
  AskForTheMap(game);

  // The loader's wait, its progress and its hold: the menu stays, the chosen car's model is made.
  while (game.engine().gameTime() < 3.4) {
    game.Step();
    ASSERT_EQ(SceneManager::ActiveSceneName(), scene_names::kMainMenu) << "at " << game.engine().gameTime();
  }
  EXPECT_TRUE(VehicleKit::Get().cars()[kChosen].made());
  EXPECT_EQ(MadeCars(), 1);

  while (game.engine().gameTime() < 8 && SceneManager::ActiveSceneName() != scene_names::kMap) game.Step();
  ASSERT_EQ(SceneManager::ActiveSceneName(), scene_names::kMap);
  EXPECT_GE(game.engine().gameTime(), 3.5);
  NavMeshSystem& navigation = NavMeshSystem::Get();
  EXPECT_EQ(navigation.preparedTakenCount(), 1) << "the switch took the mesh made during the wait";
  EXPECT_EQ(navigation.buildCount(), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / NavMeshSystem::kCacheFileName));

  game.Step();
  VehicleRegistry* registry = VehicleRegistry::Instance();
  ASSERT_NE(registry, nullptr);
  ASSERT_TRUE(registry->activePlayerVehicle) << "the player's car stands on the map's first frame";
  EXPECT_EQ(registry->activePlayerVehicle->gameObject().name(), VehicleKit::Get().Model(kChosen)->name() + "(Clone)");
  EXPECT_TRUE(NavMeshQueries::HasMesh());
  EXPECT_EQ(MadeCars(), 1) << "the map built no other catalogue car";
}

TEST(MapLoading, LeavingOrQuittingWhileTheLoadingScreenWaitsStopsTheWorker) {
  for (const bool quit : {false, true}) {
    test::TempDir dir;
    {
      EngineHarness h(InFolder(dir.path()));
      h.engine().setConsoleLog(false);
      AskForTheMap(h);
      h.StepFrames(3);
      if (quit) {
        Application::Quit();
      } else {
        SceneManager::LoadScene(scene_names::kGarage);
        h.StepFrames(3);
        EXPECT_EQ(SceneManager::ActiveSceneName(), scene_names::kGarage);
        h.StepFrames(300);  // past the wait: the loader went with the menu, so the map never comes
        EXPECT_EQ(SceneManager::ActiveSceneName(), scene_names::kGarage);
      }
    }  // the run ends with the worker stopped and joined, whatever it had got to
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "navmesh.cache.tmp")) << (quit ? "quit" : "left");
  }
}

}  // namespace
}  // namespace cc
