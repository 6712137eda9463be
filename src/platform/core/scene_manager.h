#pragma once
// Scenes are built by set-up functions registered under their names. Loading at once switches
// at the end of the frame; loading in the background reports progress up to 0.9, holds there
// while activation is not allowed, then switches in one frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace cc {

class AsyncOperation {
 public:
  // A load that will never happen (an unknown scene): done at once, progress 1.
  static std::shared_ptr<AsyncOperation> Finished(std::string_view scene) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->scene_ = std::string(scene);
    operation->progress_ = 1.0f;
    operation->done_ = true;
    return operation;
  }

  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  const std::string& sceneName() const { return scene_; }

 private:
  friend class Engine;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
};

using SceneBuilder = std::function<void()>;

class SceneManager {
 public:
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool HasScene(std::string_view name);
  // An unknown name is logged and ignored.
  static void LoadScene(std::string_view name);
  // An unknown name is logged and answered with an operation that is done and does nothing.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static const std::string& ActiveSceneName();
};

}  // namespace cc
