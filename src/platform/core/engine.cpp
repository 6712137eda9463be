// The engine's life and its frame: start-up and shut-down, the systems in their order, and
// the passes of one frame.

#include "platform/core/engine.h"

#include <cassert>
#include <cmath>

#include "platform/core/engine_guard.h"
#include "platform/core/random.h"
#include "platform/core/settings_file.h"
#include "platform/core/type_name.h"

namespace cc {

namespace {
std::uint64_t g_lastRunId = 0;
}  // namespace

namespace detail {
std::uint64_t CurrentRunId() { return Engine::Current() != nullptr ? Engine::Current()->runId() : 0; }

Object* ResolveObject(ObjectId id) {
  const Engine* engine = Engine::Current();
  return engine != nullptr ? engine->Resolve(id) : nullptr;
}

const std::unordered_map<std::uint64_t, ObjectId>*& ActiveHandleRemap() {
  static thread_local const std::unordered_map<std::uint64_t, ObjectId>* remap = nullptr;
  return remap;
}
}  // namespace detail

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), runId_(++g_lastRunId), startedAt_(std::chrono::steady_clock::now()) {
  assert(current_ == nullptr && "one engine runs at a time");
  current_ = this;
  utcNow_ = std::chrono::system_clock::now();
  activeScene_ = {"", ++lastSceneHandle_};
  if (options_.randomSeed != 0) Random::InitState(options_.randomSeed);
#ifdef CC_CONTENT_DIR
  if (options_.contentDirectory.empty()) options_.contentDirectory = CC_CONTENT_DIR;
#endif
  LoadSettingsFile(options_.contentDirectory / "settings.json", settings_);
  if (!options_.dataDirectory.empty()) LoadSettingsFile(options_.dataDirectory / "settings.json", settings_);
  for (const auto& [name, value] : options_.settingOverrides) settings_[name] = value;
}

Engine::~Engine() {
  pendingScene_.clear();
  backgroundLoads_.clear();
  DestroyAllObjects(/*keepSurvivors=*/false);
  for (auto& entry : coroutines_) DestroyEntry(*entry);
  coroutines_.clear();
  // Systems go in the reverse order of the loop's: later ones may use earlier ones.
  while (!ownedSystems_.empty()) {
    std::unique_ptr<EngineSystem> last = std::move(ownedSystems_.back());
    ownedSystems_.pop_back();
    systemOrder_.pop_back();
    std::erase_if(systems_, [&](const auto& entry) { return entry.second == last.get(); });
    last.reset();
  }
  current_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Systems

void Engine::InstallSystem(std::type_index type, std::unique_ptr<EngineSystem> (*make)()) {
  if (auto found = systems_.find(type); found != systems_.end()) {
    Log::Warning("Engine system " + ReadableTypeName(typeid(*found->second)) + " is installed already; it keeps its place");
    return;
  }
  AddSystem(type, make(), /*installing=*/true);
}

EngineSystem& Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system, bool installing) {
  if (frameCount_ > 0 || (systemsInstalled_ && !installing))
    Log::Warning("Engine system " + ReadableTypeName(typeid(*system)) +
                 " was made after start-up; it runs after the installed ones");
  // A system's constructor may have asked for this one already (made on its first use).
  if (auto found = systems_.find(type); found != systems_.end()) return *found->second;
  EngineSystem& added = *system;
  systems_[type] = system.get();
  systemOrder_.push_back(system.get());
  ownedSystems_.push_back(std::move(system));
  return added;
}

// ---------------------------------------------------------------------------------------------
// The frame loop

void Engine::setTimeScale(float scale) {
  if (!(scale >= 0.0f) || !std::isfinite(scale)) {
    Log::Warning("Time scale must be a finite value of 0 or more");
    return;
  }
  timeScale_ = scale;
}

std::chrono::system_clock::time_point Engine::utcNow() const {
  return options_.manualClocks ? utcNow_ : std::chrono::system_clock::now();
}

void Engine::RunStarts() {
  const std::size_t count = startQueue_.size();
  std::vector<Component*> later;
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = startQueue_[i];
    if (component->deleted_ || Doomed(*component) || component->started_) {
      component->startQueued_ = false;
      continue;
    }
    if (component->createdFrame_ >= frameCount_) {  // made this frame: starts with the next
      later.push_back(component);
      continue;
    }
    component->startQueued_ = false;
    if (!component->isActiveAndEnabled()) continue;  // queued again by its next OnEnable
    component->started_ = true;
    if (component->enableDelivered_) EnlistHooks(*component);
    InvokeGuarded(*component, "Start", [&] { component->Start(); });
  }
  // Components queued while the Starts ran wait for the next frame as well.
  later.insert(later.end(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count), startQueue_.end());
  startQueue_.swap(later);
}

void Engine::RunFixedSteps() {
  fixedAccumulator_ += deltaTime_;
  const int maxSteps = static_cast<int>(std::ceil(kMaximumDeltaTime / fixedDeltaTime_));
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_) {
    if (steps++ == maxSteps) {  // too far behind: drop the rest rather than spiral
      fixedAccumulator_ = 0;
      break;
    }
    fixedAccumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    fixedUpdateList_.Walk([](Component& component) {
      if (!component.destroyRequested_) InvokeGuarded(component, "FixedUpdate", [&] { component.FixedUpdate(); });
    });
    for (std::size_t i = 0; i < systemOrder_.size(); ++i)
      GuardSystem(*systemOrder_[i], "OnFixedStep", [&](EngineSystem& system) { system.OnFixedStep(fixedDeltaTime_); });
    inFixedStep_ = false;
  }
}

// One frame, in this order:
//   1. clocks: frame count, real time, UTC (manual clocks), frame time, game time;
//   2. work handed over by other threads (the main-thread dispatcher);
//   3. systems' OnFrameStart, in their installed order (input is latched, the car's driving
//      inputs read, what arrived from the online room applied, then the player's UI actions
//      reach their widgets);
//   4. fixed steps from the accumulator: the components' FixedUpdate, then the systems'
//      OnFixedStep (the physics world steps);
//   5. Start of the components queued before this frame;
//   6. Update, 7. coroutines resumed, 8. LateUpdate;
//   the passes 4, 6 and 8 call, in creation order, the components that have started, are enabled
//   on an active object and override that hook (a component enabled during a pass is called in it
//   when it comes after the one being called, as if the pass had found it there);
//   9. systems' OnFrameEnd (audio volume, analytics upload schedule, the ad SDK's finished work,
//      the low-memory watch);
//  10. objects and components destroyed during the frame go (OnDisable, OnDestroy);
//  11. a scene requested with LoadScene switches, then a background load advances.
// A system made during the frame joins the passes from where they stand (they go by index).
// Every component callback and system hook is guarded: what one throws is logged, the rest run.
void Engine::Frame(double realSeconds) {
  const double unscaled = std::isfinite(realSeconds) && realSeconds > 0 ? realSeconds : 0.0;
  ++frameCount_;
  realTime_ += unscaled;
  if (options_.manualClocks)
    utcNow_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(unscaled));
  unscaledDeltaTime_ = static_cast<float>(unscaled);
  deltaTime_ = std::min(static_cast<float>(unscaled), kMaximumDeltaTime) * timeScale_;
  gameTime_ += deltaTime_;

  dispatcher_.Drain();
  for (std::size_t i = 0; i < systemOrder_.size(); ++i)
    GuardSystem(*systemOrder_[i], "OnFrameStart", [&](EngineSystem& system) { system.OnFrameStart(); });
  RunFixedSteps();
  RunStarts();
  updateList_.Walk([](Component& component) {
    if (!component.destroyRequested_) InvokeGuarded(component, "Update", [&] { component.Update(); });
  });
  ResumeCoroutines();
  lateUpdateList_.Walk([](Component& component) {
    if (!component.destroyRequested_) InvokeGuarded(component, "LateUpdate", [&] { component.LateUpdate(); });
  });
  for (std::size_t i = 0; i < systemOrder_.size(); ++i)
    GuardSystem(*systemOrder_[i], "OnFrameEnd", [&](EngineSystem& system) { system.OnFrameEnd(); });

  FlushDestroyed();
  if (!pendingScene_.empty()) {
    const std::string scene = std::move(pendingScene_);
    pendingScene_.clear();
    SwitchScene(scene);
  }
  AdvanceBackgroundLoad();
}

// ---------------------------------------------------------------------------------------------
// Log

void Engine::AddLog(LogLevel level, std::string_view text) {
  const std::size_t capacity = options_.logCapacity;
  // The oldest half goes at once, so each line costs a constant amount however long the run.
  if (capacity > 0 && logs_.size() >= 2 * capacity)
    logs_.erase(logs_.begin(), logs_.begin() + static_cast<std::ptrdiff_t>(logs_.size() - capacity));
  logs_.push_back({level, std::string(text)});
}

// ---------------------------------------------------------------------------------------------
// Facades

void Destroy(Object* object) {
  if (Engine* engine = Engine::Current()) engine->Destroy(object);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->Instantiate(original, parent) : nullptr;
}

void DontDestroyOnLoad(GameObject& object) {
  if (Engine* engine = Engine::Current()) engine->MarkDontDestroyOnLoad(object);
}

}  // namespace cc
