#pragma once
// The pause panel of the map: Esc (or the gamepad's Start) shows it and stops the game's time;
// resume hides it and lets time run again, menu leaves for the main menu, quit ends the game.
// Time runs again whenever the panel goes away with its scene.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Button;

class PauseMenu : public Component {
 public:
  Ref<GameObject> panel;
  Ref<Button> resumeButton;
  Ref<Button> menuButton;
  Ref<Button> quitButton;
  std::string menuScene = "MainMenu";

  bool paused() const { return paused_; }
  void Pause();
  void Resume();
  void Toggle() { paused_ ? Resume() : Pause(); }
  void LeaveToMenu();
  void QuitGame();

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool paused_ = false;
  float timeScaleBefore_ = 1;
};

}  // namespace cc
