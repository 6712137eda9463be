/*
 * Opens a preferences store on construction, on disk when a data directory is usable and in memory
 * otherwise, and points PlayerPrefs at it. At each frame's end it collects a finished background
 * write, times the changes still waiting and starts another write when they are due. Destruction
 * unbinds PlayerPrefs, then flushes what is left.
 */
#include "platform/storage/preferences_system.h"

#include <cassert>

namespace cc {
namespace {

// SQLite keeps a database named ":memory:" in memory only.
std::unique_ptr<PreferencesStore> OpenInMemory() {
  auto opened = PreferencesStore::Open(":memory:");
  assert(opened.ok() && "an in-memory preferences store always opens");
  return opened ? std::move(opened).value() : nullptr;
}

}  // namespace

PreferencesSystem::PreferencesSystem() {
  Engine* engine = Engine::Current();
  // The conditional yields a temporary path, which this reference keeps alive until the
  // constructor ends.
  const auto& dataDirectory = engine != nullptr ? engine->options().dataDirectory : std::filesystem::path();
  if (!dataDirectory.empty()) {
    auto opened = PreferencesStore::Open(dataDirectory / kFileName);
    if (opened) {
      store_ = std::move(opened).value();
    } else {
      // The file is left as it is; this run keeps its preferences in memory.
      Log::Error("Preferences store unavailable, this run keeps preferences in memory: " + opened.error());
    }
  }
  if (!store_) {
    store_ = OpenInMemory();
    inMemory_ = true;
    if (!dataDirectory.empty() && store_) store_->MarkNotPersistent("the preferences file could not be opened");
  }
  PlayerPrefs::Bind(store_.get());
}

void PreferencesSystem::OnFrameEnd() {
  Engine* engine = Engine::Current();
  if (engine == nullptr || !store_) return;
  const double now = engine->realTime();
  // Taken before collecting, so a failure counted by either the collect or the start below sets
  // the retry time.
  const int failedBefore = store_->failedWrites();
  store_->CollectBackgroundFlush();
  if (store_->failedWrites() > failedBefore) nextAttemptAt_ = now + kRetryAfterFailureSeconds;
  if (!store_->HasPendingChanges()) {
    pendingSince_ = -1;
    return;
  }
  // Holds the first sighting, not the latest change, so steady writing cannot postpone the flush:
  // changes seen at 10.0 are due from 11.5.
  if (pendingSince_ < 0) pendingSince_ = now;
  if (now - pendingSince_ < kFlushDelaySeconds || now < nextAttemptAt_ || store_->flushDeferred() ||
      store_->backgroundFlushRunning())
    return;
  store_->StartBackgroundFlush();
  if (store_->failedWrites() > failedBefore) nextAttemptAt_ = now + kRetryAfterFailureSeconds;
  if (!store_->HasPendingChanges()) pendingSince_ = -1;
}

PreferencesSystem::~PreferencesSystem() {
  // Unbinds only its own store; a different one bound since then stays bound.
  if (PlayerPrefs::Bound() == store_.get()) PlayerPrefs::Bind(nullptr);
  if (store_ && !store_->Flush()) Log::Error("Preferences could not be written at shutdown: " + store_->file().string());
}

}  // namespace cc
