// The coroutine scheduler: each component's routines, their waits and their resumption once a frame.

#include "platform/core/engine.h"

#include <algorithm>
#include <limits>

namespace cc {

// Starting a routine runs it at once up to its first wait; BeginWait then records what it waits
// for, and ResumeCoroutines continues those that are due. The entries are owned by coroutines_ and
// also linked into a list on their component, which the stop calls walk. A routine stopped while
// its own code runs is only flagged, and whoever resumed it destroys it once control comes back.
// Finished entries stay in coroutines_ until the next walk sweeps them out.
CoroutineHandle Engine::StartCoroutine(Component& owner, Routine routine) {
  if (!routine) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.destroyRequested_) {
    Log::Error("Coroutine couldn't be started because the game object '" + owner.gameObject().name() +
               "' is inactive!");
    return {};
  }
  auto entry = std::make_unique<CoroutineEntry>();
  CoroutineEntry* raw = entry.get();
  raw->id = ++lastCoroutineId_;
  auto handle = routine.Release();
  handle.promise().entry = raw;
  raw->stack.push_back(handle);
  coroutines_.push_back(std::move(entry));
  // Linked before the first resume, so a routine that stops its owner's routines finds itself on
  // the list.
  AttachToOwner(*raw, owner);

  raw->running = true;
  raw->stack.back().resume();
  raw->running = false;
  if (raw->stopRequested) DestroyEntry(*raw);
  if (raw->done) {
    DetachFromOwner(*raw);
    anyCoroutineDone_ = true;
  }
  return {raw->id};
}

// Each component keeps its routines on a list of its own, so stopping them never searches the
// routines of the whole scene.
void Engine::AttachToOwner(CoroutineEntry& entry, Component& owner) {
  entry.owner = &owner;
  entry.previousOfOwner = nullptr;
  // New entries go to the head: after starting A, B and C the list reads C, B, A.
  entry.nextOfOwner = owner.coroutines_;
  if (owner.coroutines_ != nullptr) owner.coroutines_->previousOfOwner = &entry;
  owner.coroutines_ = &entry;
}

void Engine::DetachFromOwner(CoroutineEntry& entry) {
  Component* owner = entry.owner;
  // An entry may be detached twice; the second call finds no owner and leaves the list alone.
  if (owner == nullptr) return;
  if (entry.previousOfOwner != nullptr)
    entry.previousOfOwner->nextOfOwner = entry.nextOfOwner;
  else
    owner->coroutines_ = entry.nextOfOwner;
  if (entry.nextOfOwner != nullptr) entry.nextOfOwner->previousOfOwner = entry.previousOfOwner;
  entry.previousOfOwner = entry.nextOfOwner = nullptr;
  entry.owner = nullptr;
}

void Engine::BeginWait(CoroutineEntry& entry, WaitKind kind, double seconds, std::function<bool()> until) {
  entry.wait = kind;
  // The walk asks for waitFrame < frameCount_, so a wait begun in frame 7 ends in frame 8 at the
  // earliest, even with zero seconds.
  entry.waitFrame = frameCount_;
  entry.wakeAt = (kind == WaitKind::RealTime ? realTime_ : gameTime_) + seconds;
  entry.until = std::move(until);
  NoteWait(entry);
}

// Keeps the earliest moment any routine may be due, so a frame in which none is skips the walk.
void Engine::NoteWait(const CoroutineEntry& entry) {
  // The minimum may belong to a routine stopped since; that costs a needless walk but misses no
  // wake-up.
  switch (entry.wait) {
    case WaitKind::NextFrame:
    case WaitKind::Until: anyFrameWait_ = true; break;
    case WaitKind::GameTime: earliestGameWake_ = std::min(earliestGameWake_, entry.wakeAt); break;
    case WaitKind::RealTime: earliestRealWake_ = std::min(earliestRealWake_, entry.wakeAt); break;
    case WaitKind::None: break;
  }
}

void Engine::DestroyEntry(CoroutineEntry& entry) {
  if (entry.done) return;
  if (entry.running) {
    entry.stopRequested = true;
    return;
  }
  for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) it->destroy();
  entry.stack.clear();
  entry.until = nullptr;
  entry.done = true;
  anyCoroutineDone_ = true;
  DetachFromOwner(entry);
}

// Searches this owner's list alone, so a handle to a finished routine or to another component's
// does nothing.
void Engine::StopCoroutine(Component& owner, CoroutineHandle handle) {
  if (!handle) return;
  for (CoroutineEntry* entry = owner.coroutines_; entry != nullptr; entry = entry->nextOfOwner)
    if (entry->id == handle.id) {
      DestroyEntry(*entry);
      return;
    }
}

// Oldest first, as they were started.
void Engine::StopAllCoroutines(Component& owner) {
  CoroutineEntry* oldest = owner.coroutines_;
  if (oldest == nullptr) return;
  while (oldest->nextOfOwner != nullptr) oldest = oldest->nextOfOwner;
  for (CoroutineEntry* entry = oldest; entry != nullptr;) {
    // Read first, because destroying the entry clears its links.
    CoroutineEntry* newer = entry->previousOfOwner;
    DestroyEntry(*entry);
    entry = newer;
  }
}

void Engine::ResumeCoroutines() {
  // With the earliest game wake at 10.5 and nothing else pending, a frame at 10.4 returns here and
  // one at 10.5 walks.
  if (!anyFrameWait_ && !anyCoroutineDone_ && gameTime_ < earliestGameWake_ && realTime_ < earliestRealWake_) return;
  // Gathered afresh over this walk; routines that begin a wait meanwhile add theirs.
  anyFrameWait_ = false;
  anyCoroutineDone_ = false;
  earliestGameWake_ = earliestRealWake_ = std::numeric_limits<double>::infinity();
  // Routines started during the walk land past count and have already had their first run.
  // Indexing stays valid when the vector grows.
  const std::size_t count = coroutines_.size();
  bool anyDone = false;
  for (std::size_t i = 0; i < count; ++i) {
    CoroutineEntry* entry = coroutines_[i].get();
    if (entry->done) {
      anyDone = true;
      continue;
    }
    bool due = false;
    if (entry->waitFrame < frameCount_) {
      switch (entry->wait) {
        case WaitKind::NextFrame: due = true; break;
        case WaitKind::GameTime: due = gameTime_ >= entry->wakeAt; break;
        case WaitKind::RealTime: due = realTime_ >= entry->wakeAt; break;
        case WaitKind::Until: due = !entry->until || entry->until(); break;
        case WaitKind::None: due = false; break;
      }
    }
    if (!due || entry->done) {
      // Its wait goes back into the totals cleared above, or later frames could skip the walk and
      // leave it asleep.
      if (!entry->done) NoteWait(*entry);
      continue;
    }
    // Cleared before resuming, since the resumed code may begin its next wait; a routine left at
    // None is not due again.
    entry->wait = WaitKind::None;
    entry->until = nullptr;
    entry->running = true;
    entry->stack.back().resume();
    entry->running = false;
    if (entry->stopRequested) DestroyEntry(*entry);
    if (entry->done) {
      anyDone = true;
      DetachFromOwner(*entry);
    }
  }
  // Also those that ended while the walk went on, wherever they stand.
  if (anyDone || anyCoroutineDone_)
    std::erase_if(coroutines_, [](const auto& entry) { return entry->done && !entry->running; });
  anyCoroutineDone_ = false;
}

}  // namespace cc
