#include "shell/map_entry_report.h"

#include <functional>

#include "platform/core/coroutine.h"
#include "platform/core/engine.h"
#include "shell/loading_scenes.h"

namespace cc {
namespace {

// Runs on the loader, which outlives the menu's button. The wait is made by the caller: a
// lambda holding a string, made inside the routine's wait, is not kept safely by GCC 12.
Routine ReportWhenRequested(Ref<LoadingScenes> loader, Ref<MapEntryReport> report, std::function<bool()> requested) {
  co_await WaitUntil(std::move(requested));
  if (MapEntryReport* pressed = report.get()) pressed->OnReported();
  if (loader) loader->FreeModeEnter();
}

}  // namespace

void MapEntryReport::OnPressed() {
  auto* loader = FindObjectOfType<LoadingScenes>();
  if (loader == nullptr || waiting_) return;
  waiting_ = true;
  const Ref<LoadingScenes> asked(loader);
  std::function<bool()> requested = [asked, scene = mapScene] { return !asked || asked->mapNazv == scene; };
  loader->StartCoroutine(ReportWhenRequested(loader, this, std::move(requested)));
}

}  // namespace cc
