// city-courier: boots the engine into the game's first scene and runs the frame loop.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "analytics/analytics_sdk_activator.h"
#include "autoplay.h"
#include "game_options.h"
#include "platform/engine.h"
#include "platform/settings.h"
#include "scenes/game_cars.h"
#include "scenes/game_scenes.h"
#include "scenes/scene_names.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// Real-time loop at about 60 frames a second until the game quits or is interrupted.
void RunRealTime(cc::Engine& engine) {
  using clock = std::chrono::steady_clock;
  constexpr auto kFrameBudget = std::chrono::microseconds(16667);
  auto last = clock::now();
  while (!engine.quitRequested() && g_interrupted == 0) {
    const auto now = clock::now();
    engine.Frame(std::chrono::duration<double>(now - last).count());
    last = now;
    std::this_thread::sleep_until(now + kFrameBudget);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = cc::ParseGameOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "city-courier: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(cc::GameOptionsHelp().c_str(), stdout);
    return 0;
  }

  cc::EngineOptions engineOptions;
  engineOptions.dataDirectory = options->dataDirectory;
  engineOptions.manualClocks = options->autoplay;  // a scripted session runs on simulated time
  engineOptions.settingOverrides = options->settings;
  cc::Engine engine(engineOptions);
  cc::RegisterGameScenes(engine);
  cc::RegisterGameCars();  // the kit's car list follows the catalogue, so car indices match the record
  cc::AnalyticsSdkActivator::Activate();  // before the first scene, once per run
  if (!engine.LoadSceneImmediately(cc::scene_names::kBoot)) return 1;

  if (options->autoplay) return cc::RunAutoplay(engine);

  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  if (!options->headless) std::fputs("city-courier: this build has no window yet; running headless (Ctrl+C quits)\n", stderr);
  RunRealTime(engine);
  return 0;
}
