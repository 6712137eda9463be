#pragma once
// The scene loader every scene change of the game goes through: at once, or behind its loading
// screen (a 3 s wait, through which the new scene's preparation runs, then a background load
// with a progress bar and percentage, the new scene held back until it has loaded, then
// switched in one frame). It remembers the scene it was
// last asked for and reports entry into the free-roam map.

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Slider;
class Text;

class LoadingScenes : public Component {
 public:
  Ref<GameObject> loadingScreen;  // may be absent
  Ref<Slider> progressBar;        // 0 to 1, may be absent
  Ref<Text> progressText;         // may be absent
  // The scene most recently requested through this loader.
  std::optional<std::string> mapNazv;

  // Switches to the scene at once, without loading screen.
  void LoadScene(const std::string& sceneName);
  // Shows the loading screen, waits 3 s of game time, then loads in the background.
  void LoadSceneAsync(const std::string& sceneName);
  // Reports map entry to analytics with the last requested scene as the mode.
  void FreeModeEnter();

 private:
  Routine LoadAsync(std::string sceneName);
  Routine Prepare(std::string sceneName);
};

}  // namespace cc
