/*
 * Drives the engine in fixed frames and runs the scripted session on top of that. Steps call the
 * driver to advance time, wait, press buttons and check results; a failed check is added to one
 * shared list and does not itself stop the step. RunAutoplay compares that list before and after
 * each step, prints the outcome and turns the whole session into an exit status.
 */
#include "autoplay.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/desktop/ui_press.h"
#include "platform/ui/ui_button.h"
#include "progress/manager.h"

namespace cc {

void AutoplayDriver::Frames(int count) {
  for (int i = 0; i < count && !engine_.quitRequested(); ++i) engine_.Frame(kFrame);
}

// Adding 0.5 before the cast rounds to the nearest frame: 2 s is 60 frames, even if the division
// lands just below 60.
void AutoplayDriver::Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

bool AutoplayDriver::RunUntil(const std::function<bool()>& condition, double maxSeconds, std::string_view what) {
  // The extra frame covers the truncated part: 5 s allows 151 frames. The condition is tested
  // before each one and once more after the last, so a condition that already holds costs no
  // frame.
  const int limit = static_cast<int>(maxSeconds / kFrame) + 1;
  for (int i = 0; i < limit; ++i) {
    if (condition()) return true;
    engine_.Frame(kFrame);
  }
  return Expect(condition(), std::string(what) + " (within " + std::to_string(maxSeconds) + " s)");
}

bool AutoplayDriver::Expect(bool condition, std::string_view what) {
  if (!condition) failures_.emplace_back(what);
  return condition;
}

bool AutoplayDriver::PressButton(std::string_view objectName) {
  const std::string name(objectName);
  GameObject* object = GameObject::Find(objectName);
  Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
  if (!Expect(button != nullptr && button->IsInteractable(), "a usable button '" + name + "'")) return false;
  // A click where the button is drawn, as the player's pointer: whatever lies on top gets it.
  const UiPress press = PressDrawnControl(objectName);
  if (!Expect(press.drawn, "the button '" + name + "' is drawn on the screen")) return false;
  if (!Expect(press.reached, "a click on '" + name + "' reaches it, not " + press.wentTo)) return false;
  Frames(1);  // the press reaches the button at the next frame
  return true;
}

bool AutoplayDriver::WaitForScene(std::string_view sceneName, double maxSeconds) {
  const std::string wanted(sceneName);
  return RunUntil([&] { return SceneManager::ActiveSceneName() == wanted; }, maxSeconds,
                  "the scene '" + wanted + "' is shown");
}

bool AutoplayDriver::EditRecord(const std::function<void(Datas&)>& edit) {
  Manager* manager = Manager::Instance();
  if (!Expect(manager != nullptr && manager->myData.has_value(), "a loaded save record to edit")) return false;
  edit(*manager->myData);
  manager->SaveData();
  return true;
}

int RunAutoplay(Engine& engine) {
  AutoplayDriver driver(engine);
  int passed = 0;
  int failed = 0;
  for (const AutoplayStep* listed : AutoplaySession()) {
    const AutoplayStep& step = *listed;
    const std::size_t failuresBefore = driver.failures().size();
    // Both halves matter: steps often ignore what Expect answers and carry on, so a step can
    // return true and still have failed a check.
    const bool ok = step.run(driver) && driver.failures().size() == failuresBefore;
    std::printf("autoplay: %-40s %s\n", step.name.c_str(), ok ? "ok" : "FAILED");
    for (std::size_t i = failuresBefore; i < driver.failures().size(); ++i)
      std::printf("autoplay:   expected: %s\n", driver.failures()[i].c_str());
    if (!ok) {
      ++failed;
      break;  // later steps build on this one
    }
    ++passed;
  }
  std::printf("autoplay: %d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
  return failed == 0 ? 0 : 1;
}

}  // namespace cc
