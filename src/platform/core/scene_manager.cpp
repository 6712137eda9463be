/*
 * Forwards scene registration, lookup and loading to the current engine. Without one, registering
 * and loading do nothing, HasScene says no and the active name is empty.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"

namespace cc {

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  if (Engine* engine = Engine::Current()) engine->RegisterScene(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) {
  Engine* engine = Engine::Current();
  return engine != nullptr && engine->HasScene(name);
}

void SceneManager::LoadScene(std::string_view name) {
  if (Engine* engine = Engine::Current()) engine->LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  Engine* engine = Engine::Current();
  // Without an engine the caller still gets an operation to poll, already done, so waiting for it
  // ends at once.
  return engine != nullptr ? engine->LoadSceneAsync(name) : AsyncOperation::Finished(name);
}

const std::string& SceneManager::ActiveSceneName() {
  static const std::string kNone;
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->activeSceneName() : kNone;
}

}  // namespace cc
