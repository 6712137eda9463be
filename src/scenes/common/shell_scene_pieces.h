#pragma once
// The shell's pieces of the scenes: the loading screens, the scene loader, the ad services of
// the menu, the interstitial in front of the map, and the boot housekeeping.

#include <string>

#include "platform/core/object.h"

namespace cc {

class AdsInitializer;
class AdsManager;
class Button;
class GameObject;
class LoadingScenes;
class Slider;
class Text;

struct LoadingScreen {
  GameObject* screen = nullptr;  // hidden until a load shows it
  Slider* bar = nullptr;
  Text* percent = nullptr;
};

// A full-screen loading screen with a caption, a progress bar and its percentage, hidden.
LoadingScreen AddLoadingScreen(const std::string& captionKey);  // the caption's string-table key
// The scene's loader with its loading screen.
LoadingScenes* AddSceneLoader();
// The boot scene: the starter behind its loading screen, the asset pack check and the
// low-memory handler that stays for the run.
void BuildBootPieces();
// The ads manager with both controllers (it stays for the run) and the ads start-up with the
// consent controller.
struct AdsServices {
  Ref<AdsManager> manager;
  Ref<AdsInitializer> startUp;
};
AdsServices AddAdsServices();
// The button loads `sceneName` through the scene's loader, behind an interstitial; entering the
// map this way is reported as map entry.
void PutInterstitialBefore(Button& button, const std::string& sceneName);
// The button loads `sceneName` through the loader's loading screen.
void LoadThroughLoader(Button& button, LoadingScenes& loader, const std::string& sceneName);

}  // namespace cc
