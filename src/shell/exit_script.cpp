/*
 * Checks the key once per frame and acts on release, not press.
 */
#include "shell/exit_script.h"

#include "platform/core/application.h"
#include "platform/input/input.h"

namespace cc {

void ExitScript::Update() {
  if (Input::GetKeyUp(KeyCode::Escape)) Application::Quit();
}

}  // namespace cc
