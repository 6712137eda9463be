// Boot: the game comes up in the main menu behind the boot loading screen, whose percentage
// rises to 100% and holds there before the menu is let in.
#include <string>
#include <vector>

#include "autoplay.h"
#include "session_steps.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_text.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

bool BootReachesMainMenu(AutoplayDriver& driver) {
  std::vector<std::string> shown;
  int framesAtFull = 0;
  const bool reached = driver.RunUntil(
      [&] {
        if (SceneManager::ActiveSceneName() == scene_names::kMainMenu) return true;
        if (GameObject* percent = GameObject::Find("LoadingPercent")) {
          const std::string text = percent->GetComponent<Text>()->text;
          if (shown.empty() || shown.back() != text) shown.push_back(text);
          framesAtFull += text == "100%";
        }
        return false;
      },
      10.0, "the scene 'MainMenu' is shown");
  if (!reached) return false;
  bool rising = shown.size() >= 3;
  for (std::size_t i = 1; i < shown.size(); ++i) rising = rising && std::stoi(shown[i - 1]) < std::stoi(shown[i]);
  driver.Expect(rising && shown.back() == "100%", "the boot screen's percentage rises to 100%");
  return driver.Expect(framesAtFull * AutoplayDriver::kFrame >= 0.3 - 1e-6, "100% holds for 0.3 s before the menu");
}

}  // namespace

const AutoplayStep kBootReachesMainMenu{"boot reaches the main menu", BootReachesMainMenu};

}  // namespace cc
