/*
 * Boots into the first scene through two chained coroutines. Boot lets two frames pass, shows the
 * loading screen and gives it a frame before LoadWithBootDisplay starts the load and follows its
 * progress.
 */
#include "shell/starter_scene.h"

#include "platform/core/engine.h"
#include "shell/load_progress_display.h"

namespace cc {

void StarterScene::Start() { StartCoroutine(Boot()); }

Routine StarterScene::Boot() {
  co_await NextFrame();
  co_await NextFrame();
  if (loadingScreen) loadingScreen->SetActive(true);
  co_await NextFrame();
  co_await LoadWithBootDisplay(kFirstScene);
}

Routine StarterScene::LoadWithBootDisplay(const char* sceneName) {
  if (loadingScreen) loadingScreen->SetActive(true);
  const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
  if (!load) co_return;  // the engine has logged why
  // Holds the new scene back, so the full bar can be shown before the switch.
  load->setAllowSceneActivation(false);
  while (!load->isDone()) {
    ShowLoadProgress(progressBar, progressText, ShownLoadProgress(load->progress()));
    if (load->progress() >= 0.9f) {
      ShowLoadProgress(progressBar, progressText, 1.0f);
      co_await WaitForSeconds(0.3);
      load->setAllowSceneActivation(true);
      // Gives the engine a frame to activate the scene before isDone is tested again.
      co_await NextFrame();
    } else {
      co_await NextFrame();
    }
  }
}

}  // namespace cc
