/*
 * Reacts once per release of Escape; the early return keeps an assigned question from also
 * quitting.
 */
#include "shell/exit_script.h"

#include "platform/core/application.h"
#include "platform/input/input.h"

namespace cc {

void ExitScript::Update() {
  if (!Input::GetKeyUp(KeyCode::Escape)) return;
  if (GameObject* ask = question.get()) {
    ask->SetActive(true);
    return;
  }
  Application::Quit();
}

}  // namespace cc
