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

Routine LoadingScenes::Prepare(std::string sceneName) {
  const ScenePreparationStep step = PrepareScene(sceneName);
  while (!step()) co_await NextFrame();
}

Routine LoadingScenes::LoadAsync(std::string sceneName) {
  Log::Info(FormatIndexed("[LOADSCENE] Coroutine started at {0}", Time::realtimeSinceStartup()));
  if (loadingScreen) loadingScreen->SetActive(true);
  // The scene's own work ahead of its build runs through the wait, a step a frame. A scene whose
  // worker has not finished when the hold ends (a machine slower than the wait) finishes it as it
  // switches in, which is still less than the whole of the work would be.
  StartCoroutine(Prepare(sceneName));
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
      load->setAllowSceneActivation(true);
    }
    co_await NextFrame();
  }
}

void LoadingScenes::FreeModeEnter() {
  // With no request made there is no name to report, and reading the empty optional would be
  // invalid.
  if (!mapNazv) {
    Log::Warning("FreeModeEnter: no scene has been requested through this loader yet; map entry is not reported");
    return;
  }
  AnalyticsDataCollector::Instance().OnMapEnter(*mapNazv);
}

}  // namespace cc
