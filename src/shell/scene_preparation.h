#pragma once
// Work a scene can do ahead of its own build while the scene loader's screen waits: started when
// the loader is asked for the scene, then stepped once a frame (a slice of main-thread work, or a
// look at whether a worker thread has finished) until it answers that all is done, so the switch
// itself has little left to do.

#include <functional>
#include <string>

namespace cc {

// One step of a preparation under way; true once everything is done.
using ScenePreparationStep = std::function<bool()>;
// Starts a scene's preparation and answers its step.
using ScenePreparer = std::function<ScenePreparationStep()>;

// For the current engine run; a second one for the same scene replaces the first.
void RegisterScenePreparation(const std::string& sceneName, ScenePreparer prepare);
// Starts the preparation of `sceneName`: a scene without one answers a step that is ready at once.
ScenePreparationStep PrepareScene(const std::string& sceneName);

}  // namespace cc
