#include "presentation/pause_menu.h"

#include "platform/core/application.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"

namespace cc {

void PauseMenu::Start() {
  // The menu owns its listeners, so a press after the scene went does nothing.
  if (Button* b = resumeButton.get()) b->onClick.AddListener(this, &PauseMenu::Resume);
  if (Button* b = menuButton.get()) b->onClick.AddListener(this, &PauseMenu::LeaveToMenu);
  if (Button* b = quitButton.get()) b->onClick.AddListener(this, &PauseMenu::QuitGame);
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void PauseMenu::Pause() {
  // A second call would find the scale at 0 and replace a remembered 0.5 with 1.
  if (paused_) return;
  paused_ = true;
  // A scale that is already 0 is remembered as 1, so that Resume gets time moving.
  timeScaleBefore_ = Time::timeScale() > 0 ? Time::timeScale() : 1;
  Time::setTimeScale(0);
  if (GameObject* p = panel.get()) p->SetActive(true);
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  Time::setTimeScale(timeScaleBefore_);
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void PauseMenu::LeaveToMenu() {
  Resume();
  SceneManager::LoadScene(menuScene);
}

void PauseMenu::QuitGame() {
  Resume();
  Application::Quit();
}

void PauseMenu::Update() {
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::Start)) Toggle();
}

void PauseMenu::OnDisable() {
  if (paused_) {  // leaving the scene while paused must not leave the next one frozen
    paused_ = false;
    Time::setTimeScale(timeScaleBefore_);
  }
}

}  // namespace cc
