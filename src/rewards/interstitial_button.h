#pragma once
// A scene-change button with an interstitial ad in front: shows the ad if one is ready and
// changes scene (through the scene loader) the frame after the ad is closed, or changes scene
// at once when none is ready.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_event.h"

namespace cc {

class Button;
class LoadingScenes;

class InterstitialButton : public Component {
 public:
  std::string loadSceneName;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnClickShowAd();

 private:
  void OnAdClosed();
  void LoadTheScene();

  Ref<Button> _button;
  Ref<LoadingScenes> _loadScript;
  bool _shouldLoadScene = false;
};

}  // namespace cc
