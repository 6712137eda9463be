/*
 * Maps scene names to preparers and starts the one asked for.
 */
#include "shell/scene_preparation.h"

#include <map>

#include "platform/core/run_static.h"

namespace cc {
namespace {
RunStatic<std::map<std::string, ScenePreparer, std::less<>>> g_preparers;
}  // namespace

void RegisterScenePreparation(const std::string& sceneName, ScenePreparer prepare) {
  (*g_preparers)[sceneName] = std::move(prepare);
}

ScenePreparationStep PrepareScene(const std::string& sceneName) {
  const auto found = g_preparers->find(sceneName);
  // An unregistered scene, an empty preparer and an empty step all end as null here, so the caller
  // can call the answer unchecked.
  ScenePreparationStep step = found != g_preparers->end() && found->second ? found->second() : nullptr;
  if (!step) return [] { return true; };
  return step;
}

}  // namespace cc
