// Scenes: the builders by name, the switch at the end of a frame and background loads.

#include "platform/core/engine.h"

#include "platform/core/engine_guard.h"

namespace cc {

void Engine::RegisterScene(std::string name, SceneBuilder builder) { sceneBuilders_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return sceneBuilders_.find(name) != sceneBuilders_.end(); }

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the game");
    return;
  }
  // Only the name is stored, and the running scene stays as it is. Another request made before the
  // switch overwrites this one.
  pendingScene_ = std::string(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the game");
    return AsyncOperation::Finished(name);
  }
  auto operation = std::make_shared<AsyncOperation>();
  operation->scene_ = std::string(name);
  // The queue and the caller share one operation, so the caller sees progress as it is written.
  // Only the front entry advances; later loads wait their turn.
  backgroundLoads_.push_back(operation);
  return operation;
}

bool Engine::LoadSceneImmediately(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the game");
    return false;
  }
  SwitchScene(std::string(name));
  return true;
}

void Engine::SwitchScene(const std::string& name) {
  DestroyAllObjects(/*keepSurvivors=*/true);

  activeScene_ = {name, ++lastSceneHandle_};
  std::vector<GameObject*> built;
  std::vector<GameObject*>* outerBatch = wakeBatch_;
  // The outer batch is put back after building, and this one is awakened even when the builder
  // threw, so objects made before the error still wake.
  wakeBatch_ = &built;
  buildingScene_ = activeScene_.handle;
  const SceneBuilder builder = sceneBuilders_[name];  // a copy: the builder may register scenes
  try {
    builder();
  } catch (const std::exception& error) {
    Log::Error("Scene '" + name + "' stopped building with an error: " + error.what());
  } catch (...) {
    Log::Error("Scene '" + name + "' stopped building with an unknown error");
  }
  buildingScene_ = 0;
  wakeBatch_ = outerBatch;
  AwakenBuilt(built);
  for (std::size_t i = 0; i < systemOrder_.size(); ++i)
    GuardSystem(*systemOrder_[i], "OnSceneLoaded", [&](EngineSystem& system) { system.OnSceneLoaded(); });
}

void Engine::AdvanceBackgroundLoad() {
  if (backgroundLoads_.empty()) return;
  auto operation = backgroundLoads_.front();
  // The clamp makes progress land exactly on the threshold tested below: with a step of 0.25 it
  // reads 0.25, 0.5, 0.75, then 0.9, and that fourth call can already switch.
  if (operation->progress_ < 0.9f) operation->progress_ = std::min(0.9f, operation->progress_ + backgroundLoadStep_);
  if (operation->progress_ >= 0.9f && operation->allowActivation_) {
    // Taken off the queue before the switch, because the builder may queue further loads. The
    // local shared pointer keeps the operation alive, and it reports done only once the switch has
    // returned.
    backgroundLoads_.erase(backgroundLoads_.begin());
    SwitchScene(operation->scene_);
    operation->progress_ = 1.0f;
    operation->done_ = true;
  }
}

}  // namespace cc
