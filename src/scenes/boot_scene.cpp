#include "scenes/boot_scene.h"

#include "platform/core/engine.h"
#include "scenes/scene_names.h"

namespace cc {

namespace {
// Loads the main menu in the background once the boot scene has shown a frame.
class BootLoader final : public Component {
 public:
  void Start() override { StartCoroutine(LoadMenu()); }

 private:
  Routine LoadMenu() {
    co_await NextFrame();
    SceneManager::LoadSceneAsync(scene_names::kMainMenu);
  }
};
}  // namespace

void BuildBootScene() { GameObject::Create("Boot")->AddComponent<BootLoader>(); }

}  // namespace cc
