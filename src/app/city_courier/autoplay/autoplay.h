#pragma once
// The scripted session of `--headless --autoplay`: ordered steps that play the game through its
// scenes as a player would and check what the player would see. Each subsystem's steps are in
// a file of their own; session.cpp lists them all in the order they run.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

class Engine;
struct Datas;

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
  // Changes the loaded save record (money set aside for a purchase, then put back) and stores
  // it; steps edit the record only through here.
  [[nodiscard]] bool EditRecord(const std::function<void(Datas&)>& edit);
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  Engine& engine_;
  std::vector<std::string> failures_;
};

struct AutoplayStep {
  std::string name;
  std::function<bool(AutoplayDriver&)> run;
};

// Every step of the session, in the order it runs (session.cpp).
const std::vector<const AutoplayStep*>& AutoplaySession();
// Runs every step in order, stopping at the first failure; answers the process exit status.
int RunAutoplay(Engine& engine);

}  // namespace cc
