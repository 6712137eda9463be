#include "shell/loading_scenes.h"

#include "analytics/analytics_data_collector.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "shell/load_progress_display.h"
#include "shell/scene_preparation.h"

namespace cc {

void LoadingScenes::LoadScene(const std::string& sceneName) {
  mapNazv = sceneName;
  SceneManager::LoadScene(sceneName);
}

void LoadingScenes::LoadSceneAsync(const std::string& sceneName) {
  Log::Info(FormatIndexed("[LOADSCENE] Button pressed, starting load of {0} at {1}", sceneName,
                          Time::realtimeSinceStartup()));
  mapNazv = sceneName;
  StartCoroutine(LoadAsync(sceneName));
}

Routine LoadingScenes::Prepare(std::string sceneName, std::shared_ptr<bool> ready) {
  const ScenePreparationStep step = PrepareScene(sceneName);
  while (!step()) co_await NextFrame();
  *ready = true;
}

Routine LoadingScenes::LoadAsync(std::string sceneName) {
  Log::Info(FormatIndexed("[LOADSCENE] Coroutine started at {0}", Time::realtimeSinceStartup()));
  if (loadingScreen) loadingScreen->SetActive(true);
  // The scene's own work ahead of its build runs through the wait, a step a frame.
  const auto prepared = std::make_shared<bool>(false);
  StartCoroutine(Prepare(sceneName, prepared));
  co_await WaitForSeconds(3);
  const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
  if (!load || load->isDone()) {
    // An unknown scene: the engine has said why and answers a load that is over at once; the
    // player gets the scene they were in back.
    if (loadingScreen) loadingScreen->SetActive(false);
    co_return;
  }
  load->setAllowSceneActivation(false);
  Log::Info(FormatIndexed("[LOADSCENE] LoadSceneAsync called at {0}", Time::realtimeSinceStartup()));
  while (!load->isDone()) {
    ShowLoadProgress(progressBar, progressText, ShownLoadProgress(load->progress()));
    if (load->progress() >= 0.9f) {
      co_await WaitForSeconds(0.5);
      // On a slow machine the scene's preparation may still be under way: the frames go on.
      while (!*prepared) co_await NextFrame();
      load->setAllowSceneActivation(true);
    }
    co_await NextFrame();
  }
}

void LoadingScenes::FreeModeEnter() {
  if (!mapNazv) {
    Log::Warning("FreeModeEnter: no scene has been requested through this loader yet; map entry is not reported");
    return;
  }
  AnalyticsDataCollector::Instance().OnMapEnter(*mapNazv);
}

}  // namespace cc
