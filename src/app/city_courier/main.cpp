// city-courier: boots the engine into the game's first scene and runs the frame loop, in a
// window when there is a display, else headless.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <thread>

#include "analytics/analytics_sdk_activator.h"
#include "autoplay/autoplay.h"
#include "game_options.h"
#include "platform/core/application.h"
#include "platform/desktop/desktop_window.h"
#include "platform/core/engine.h"
#include "platform/render/quality_settings.h"
#include "platform/core/settings.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/ui/full_screen_panel.h"
#include "platform/ui/localized_string.h"
#include "platform/ui/ui_button.h"
#include "platform/systems/game_systems.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

bool Running(const cc::Engine& engine) { return !engine.quitRequested() && g_interrupted == 0; }

// Real-time loop at about 60 frames a second until the game quits or is interrupted.
void RunHeadless(cc::Engine& engine) {
  constexpr auto kFrameBudget = std::chrono::microseconds(16667);
  auto last = Clock::now();
  while (Running(engine)) {
    const auto now = Clock::now();
    engine.Frame(std::chrono::duration<double>(now - last).count());
    last = now;
    std::this_thread::sleep_until(now + kFrameBudget);
  }
}

// A fixed number of 60 Hz frames as fast as they run, then a clean end (scripted checks of a
// start-up, such as one on a read-only data folder).
void RunFrames(cc::Engine& engine, int frames) {
  for (int frame = 0; frame < frames && Running(engine); ++frame) engine.Frame(1.0 / 60.0);
}

// How long a frame may take: the game's frame-rate target, or the monitor's pace with vertical
// sync (the swap waits for it; the sleep only keeps a display without real sync from spinning).
Clock::duration FrameBudget(const cc::DesktopWindow& window) {
  const int vSync = cc::QualitySettings::vSyncCount();
  const int target = cc::Application::targetFrameRate();
  double fps = 60;
  if (vSync > 0)
    fps = static_cast<double>(window.refreshRate()) / vSync;
  else if (target > 0)
    fps = target;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

void RunInWindow(cc::Engine& engine, cc::DesktopWindow& window) {
  auto last = Clock::now();
  while (Running(engine)) {
    const auto start = Clock::now();
    window.PollEvents(engine);
    engine.Frame(std::chrono::duration<double>(start - last).count());
    last = start;
    window.Render(engine);
    window.SwapBuffers();
    std::this_thread::sleep_until(start + FrameBudget(window));
  }
}

// Draws a fixed number of 60 Hz frames as fast as it can and saves the last one.
int TakeScreenshot(cc::Engine& engine, cc::DesktopWindow& window, const cc::GameOptions& options) {
  for (int frame = 1; frame <= options.frames; ++frame) {
    window.PollEvents(engine);
    engine.Frame(1.0 / 60.0);
    window.Render(engine);
    if (frame == options.frames) {
      std::string error;
      if (!window.SaveScreenshot(options.screenshot, error)) {
        std::fprintf(stderr, "city-courier: %s\n", error.c_str());
        return 1;
      }
      std::fprintf(stderr, "city-courier: saved %s after %d frames\n", options.screenshot.c_str(), frame);
    }
    window.SwapBuffers();
  }
  return 0;
}

// A second copy of the game on a data folder in use: the player who started it from a menu
// sees why nothing else happens, in a window of its own with a button that closes it.
int ShowFolderInUse(const cc::GameOptions& options, const std::filesystem::path& content, const std::string& reason) {
  std::fprintf(stderr, "city-courier: %s\n", reason.c_str());
  if (options.headless || options.autoplay) return 3;
  cc::EngineOptions engineOptions;  // no data folder: nothing of the other copy's is touched
  engineOptions.contentDirectory = content;
  cc::Engine engine(engineOptions);
  cc::InstallGameSystems(engine);
  engine.RegisterScene("FolderInUse", [reason] {
    cc::FullScreenPanel* panel = cc::FullScreenPanel::Create("FolderInUse", cc::Color(0.1f, 0.11f, 0.16f, 1));
    panel->AddText("Title", cc::LocalizedString("Menu", "app.folderInUse").GetLocalizedString(), {0, 80}, {900, 90}, 28);
    panel->AddText("Reason", reason, {0, 0}, {900, 60}, 18, cc::Color(0.75f, 0.77f, 0.82f, 1));
    cc::Button* close = panel->AddButton("FolderInUseClose", cc::LocalizedString("Menu", "app.close").GetLocalizedString(), {0, -100});
    close->onClick.AddListener([] { cc::Application::Quit(); });
    panel->SetCloseButton(close);
  });
  if (!engine.LoadSceneImmediately("FolderInUse")) return 3;
  cc::DesktopWindowOptions windowOptions;
  windowOptions.width = 960;
  windowOptions.height = 400;
  windowOptions.remember = false;
  auto window = cc::DesktopWindow::Open(windowOptions);
  if (window) RunInWindow(engine, *window.value());
  return 3;
}

std::filesystem::path ContentDirectory(const cc::GameOptions& options) {
  if (!options.contentDirectory.empty()) return options.contentDirectory;
  std::error_code unknown;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", unknown);
  return unknown ? std::filesystem::path() : cc::ContentBesideProgram(program);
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

  // From the first moment: a SIGTERM while content loads ends the run as cleanly as one in play.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);

  // Held until the engine has flushed and closed the store, at the end of main.
  std::unique_ptr<cc::DataFolderLock> folderLock;
  if (!options->dataDirectory.empty()) {
    auto lock = cc::DataFolderLock::Acquire(options->dataDirectory);
    if (!lock) return ShowFolderInUse(*options, ContentDirectory(*options), lock.error());
    folderLock = std::move(lock).value();
    // The game still plays; the store finds the same and the player is told on screen.
    if (folderLock->readOnly())
      std::fprintf(stderr, "city-courier: the data folder %s cannot be written; this run's progress is not saved\n",
                   options->dataDirectory.c_str());
  }

  cc::EngineOptions engineOptions;
  engineOptions.dataDirectory = options->dataDirectory;
  engineOptions.contentDirectory = ContentDirectory(*options);
  engineOptions.logCapacity = 2000;  // the game reads none of its lines back; the console has them all
  engineOptions.manualClocks = options->autoplay;  // a scripted session runs on simulated time
  engineOptions.settingOverrides = options->settings;
  cc::Engine engine(engineOptions);
  cc::InstallGameSystems(engine);  // before anything asks for one, in the frame loop's order
  if (options->quality >= 0) cc::QualitySettings::SetQualityLevel(options->quality);
  cc::RegisterGameScenes(engine);
  cc::RegisterGameCars();  // the kit's car list follows the catalogue, so car indices match the record
  cc::AnalyticsSdkActivator::Activate();  // before the first scene, once per run
  const std::string firstScene = options->scene.empty() ? cc::scene_names::kBoot : options->scene;
  if (!engine.HasScene(firstScene)) {
    std::fprintf(stderr, "city-courier: there is no scene '%s'\n", firstScene.c_str());
    return 2;
  }
  if (!engine.LoadSceneImmediately(firstScene)) return 1;
  if (g_interrupted != 0) return 0;

  if (options->autoplay) {
    // The scripted session does not look at the flag: a signal ends it at once, as before.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return cc::RunAutoplay(engine);
  }

  if (options->headless && options->framesGiven) {
    RunFrames(engine, options->frames);
    return 0;
  }
  if (!options->headless) {
    cc::DesktopWindowOptions windowOptions;
    windowOptions.openLinks = options->screenshot.empty();
    windowOptions.remember = options->screenshot.empty();  // a picture comes out the same every time
    if (options->window) {
      windowOptions.width = options->window->first;
      windowOptions.height = options->window->second;
    } else if (!options->screenshot.empty()) {  // pictures are 1280 x 720 unless asked otherwise
      windowOptions.width = 1280;
      windowOptions.height = 720;
    }
    if (options->fullscreen) windowOptions.fullscreen = true;
    auto window = cc::DesktopWindow::Open(windowOptions);
    if (window) {
      if (!options->screenshot.empty()) return TakeScreenshot(engine, *window.value(), *options);
      RunInWindow(engine, *window.value());
      return 0;
    }
    if (!options->screenshot.empty()) {
      std::fprintf(stderr, "city-courier: cannot take a screenshot: %s\n", window.error().c_str());
      return 1;
    }
    std::fprintf(stderr, "city-courier: %s; running headless (Ctrl+C quits)\n", window.error().c_str());
  }
  RunHeadless(engine);
  return 0;
}
