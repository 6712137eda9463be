/*
 * Keeps the frame-rate target and the list of opened links in one per-run state object, and
 * forwards quit requests to the current engine, doing nothing if there is none.
 */
#include "platform/core/application.h"

#include "platform/core/engine.h"
#include "platform/core/run_static.h"

namespace cc {
namespace {

struct ApplicationState {
  int targetFrameRate = -1;
  std::vector<std::string> openedUrls;
};

RunStatic<ApplicationState> state;

}  // namespace

int Application::targetFrameRate() { return state->targetFrameRate; }

// Zero and negative rates are stored as -1, so readers have one value to test for.
void Application::setTargetFrameRate(int fps) { state->targetFrameRate = fps > 0 ? fps : -1; }

void Application::Quit() {
  if (Engine* engine = Engine::Current()) engine->RequestQuit();
}

void Application::OpenURL(std::string_view url) {
  if (url.empty()) return;
  state->openedUrls.emplace_back(url);
  Log::Info("Application: open link " + std::string(url));
}

const std::vector<std::string>& Application::openedUrls() { return state->openedUrls; }

}  // namespace cc
