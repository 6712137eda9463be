#pragma once
// The scripted session of `--headless --autoplay`: ordered steps that play the game through its
// scenes as a player would and check what the player would see. Each subsystem adds its steps
// in a file of its own with an AutoplayRegistrar.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

class Engine;

class AutoplayDriver {
 public:
  static constexpr double kFrame = 1.0 / 30.0;
  explicit AutoplayDriver(Engine& engine) : engine_(engine) {}

  Engine& engine() { return engine_; }
  void Frames(int count);
  void Seconds(double seconds);
  // Steps frames until the condition holds; a failure when it does not within maxSeconds.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds, std::string_view what);
  // Records a failed check (with what was expected) and answers the condition.
  bool Expect(bool condition, std::string_view what);
  // Presses the button on the active object of that name, as the player would.
  bool PressButton(std::string_view objectName);
  // Steps frames until the scene is the active one.
  bool WaitForScene(std::string_view sceneName, double maxSeconds = 5.0);
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  Engine& engine_;
  std::vector<std::string> failures_;
};

struct AutoplayStep {
  int order;
  std::string name;
  std::function<bool(AutoplayDriver&)> run;
};

class AutoplayRegistrar {
 public:
  AutoplayRegistrar(int order, std::string name, std::function<bool(AutoplayDriver&)> run);
};

std::vector<AutoplayStep> OrderedAutoplaySteps();
// Runs every step in order, stopping at the first failure; answers the process exit status.
int RunAutoplay(Engine& engine);

}  // namespace cc
