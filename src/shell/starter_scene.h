#pragma once
// The boot scene's component: brings up the main menu behind the boot loading screen, with a
// progress bar and percentage, holding "100%" for 0.3 s before the menu is let in.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Slider;
class Text;

class StarterScene : public Component {
 public:
  static constexpr const char* kFirstScene = "MainMenu";

  Ref<GameObject> loadingScreen;  // may be absent
  Ref<Slider> progressBar;        // may be absent
  Ref<Text> progressText;         // may be absent

  void Start() override;

 private:
  Routine Boot();
  Routine LoadWithBootDisplay(const char* sceneName);
};

}  // namespace cc
