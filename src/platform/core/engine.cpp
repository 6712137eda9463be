#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/core/random.h"
#include "platform/core/settings_file.h"
#include "platform/core/type_name.h"

namespace cc {

namespace {
std::uint64_t g_lastRunId = 0;
std::uint64_t g_lastSerial = 0;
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

template <class Call>
void Engine::GuardSystem(EngineSystem& system, const char* hook, Call&& call) {
  auto report = [&](const char* what) {
    Log::Error(std::string("Exception in ") + hook + " of engine system " + ReadableTypeName(typeid(system)) + ": " +
               what);
  };
  try {
    call(system);
  } catch (const std::exception& error) {
    report(error.what());
  } catch (...) {
    report("an unknown error");
  }
}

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
// Object table

ObjectId Engine::Reserve() {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index] = {nullptr, ++g_lastSerial};
  return {index, slots_[index].serial};
}

void Engine::Bind(ObjectId id, Object& object) {
  slots_[id.index].object = &object;
  object.id_ = id;
}

ObjectId Engine::Register(Object& object) {
  const ObjectId id = Reserve();
  Bind(id, object);
  return id;
}

void Engine::Unregister(Object& object) {
  const ObjectId id = object.id_;
  if (id.serial == 0 || id.index >= slots_.size() || slots_[id.index].serial != id.serial) return;
  slots_[id.index] = {};
  freeSlots_.push_back(id.index);
}

Object* Engine::Resolve(ObjectId id) const {
  if (id.serial == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.serial == id.serial ? slot.object : nullptr;
}

void Engine::TakeMovedWatched(std::vector<GameObject*>& moved) {
  moved.clear();
  for (const ObjectId id : movedWatched_) {
    auto* object = static_cast<GameObject*>(Resolve(id));  // only objects are listed
    if (object == nullptr) continue;
    object->transform_.listedAsMoved_ = false;
    moved.push_back(object);
  }
  movedWatched_.clear();
}

GameObject* Engine::CreateObject(std::string name) {
  auto* object = new GameObject(std::move(name));
  Register(*object);
  object->scene_ = buildingScene_ != 0 ? buildingScene_ : activeScene_.handle;
  objectOrder_.push_back(object);
  if (wakeBatch_ != nullptr) {
    object->awaitingWake_ = true;
    wakeBatch_->push_back(object);
  }
  return object;
}

void Engine::OnComponentAttached(Component& component, bool wake) {
  Register(component);
  component.createdFrame_ = frameCount_;
  if (wake) Activate(component);
}

bool Engine::Doomed(const Component& component) const {
  return anyDestroyRequested_ && component.destroyRequested();
}

// Wakes a component of an active object: Awake once, then OnEnable unless it is delivered
// already. Every call is idempotent, so whatever a callback shows, hides, adds or destroys, each
// OnEnable is followed by exactly one OnDisable.
void Engine::Activate(Component& component) {
  GameObject& object = component.gameObject();
  if (component.deleted_ || object.awaitingWake_ || !object.activeInHierarchy() || Doomed(component)) return;
  if (!component.awoken_) {
    component.awoken_ = true;
    InvokeGuarded(component, "Awake", [&] { component.Awake(); });
  }
  // Awake may have hidden its object, disabled or destroyed itself, or woken it already.
  if (component.enableDelivered_ || !component.enabled_ || !object.activeInHierarchy() || Doomed(component)) return;
  component.enableDelivered_ = true;
  if (component.started_) EnlistHooks(component);
  InvokeGuarded(component, "OnEnable", [&] { component.OnEnable(); });
  if (component.enableDelivered_ && !component.started_ && !component.startQueued_) {
    component.startQueued_ = true;
    startQueue_.push_back(&component);
  }
}

void Engine::DeliverDisable(Component& component) {
  if (!component.enableDelivered_) return;
  component.enableDelivered_ = false;
  DelistHooks(component);
  InvokeGuarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::Deactivate(Component& component) {
  DeliverDisable(component);
  StopAllCoroutines(component);
}

// A component is on the list of each per-frame hook its type overrides from the moment it is
// both started and enabled on an active object until its OnDisable.
void Engine::EnlistHooks(Component& component) {
  const auto joining = static_cast<std::uint8_t>(component.frameHooks_ & ~component.listedHooks_);
  if (joining == 0) return;
  component.listedHooks_ |= joining;
  if (joining & kFixedUpdateHook) fixedUpdateList_.Join(component);
  if (joining & kUpdateHook) updateList_.Join(component);
  if (joining & kLateUpdateHook) lateUpdateList_.Join(component);
}

void Engine::DelistHooks(Component& component) {
  const std::uint8_t leaving = component.listedHooks_;
  if (leaving == 0) return;
  component.listedHooks_ = 0;
  if (leaving & kFixedUpdateHook) fixedUpdateList_.Leave(component);
  if (leaving & kUpdateHook) updateList_.Leave(component);
  if (leaving & kLateUpdateHook) lateUpdateList_.Leave(component);
}

void Engine::AwakenBuilt(const std::vector<GameObject*>& built) {
  for (GameObject* object : built) object->awaitingWake_ = false;
  for (GameObject* object : built) {
    if (object->deleted_ || object->destroyRequested() || !object->activeInHierarchy()) continue;
    // Components added by an Awake are woken by their own attach; copy the list first.
    std::vector<Component*> components;
    for (auto& component : object->components_) components.push_back(component.get());
    for (Component* component : components) {
      if (!object->activeInHierarchy()) break;  // hidden by a callback: its components wait
      Activate(*component);
    }
  }
}

void Engine::SetObjectActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  Transform* parent = object.transform().parent();
  RefreshActiveInHierarchy(object, parent == nullptr || parent->gameObject().activeInHierarchy());
}

void Engine::RefreshActiveInHierarchy(GameObject& object, bool parentActive) {
  const bool nowActive = parentActive && object.activeSelf_;
  if (nowActive != object.activeInHierarchy_) {
    object.activeInHierarchy_ = nowActive;
    if (!object.awaitingWake_ && !object.deleted_) {
      std::vector<Component*> components;
      for (auto& component : object.components_) components.push_back(component.get());
      for (Component* component : components) {
        // A callback that flipped the object back has dealt with the rest of the list itself.
        if (object.activeInHierarchy_ != nowActive) break;
        if (nowActive)
          Activate(*component);
        else
          Deactivate(*component);
      }
    }
  }
  for (Transform* child : std::vector<Transform*>(object.transform().children_))
    RefreshActiveInHierarchy(child->gameObject(), object.activeInHierarchy_);
}

void Engine::SetComponentEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  component.enabled_ = enabled;
  GameObject& object = component.gameObject();
  object.transform().MarkSubtreeChanged();
  if (object.awaitingWake_ || !object.activeInHierarchy()) return;
  if (enabled)
    Activate(component);
  else
    DeliverDisable(component);
}

// Only the marked object and its children survive: a child is first taken out to the top level
// (keeping its place in the world), so its old parents stay with their scene.
void Engine::MarkDontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent() != nullptr) object.transform().SetParent(nullptr, true);
  std::vector<Transform*> pending{&object.transform()};
  while (!pending.empty()) {
    Transform* at = pending.back();
    pending.pop_back();
    at->gameObject().scene_ = kDontDestroyOnLoadScene;
    for (Transform* child : at->children_) pending.push_back(child);
  }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::Destroy(Object* object) {
  if (object == nullptr || Resolve(object->id()) != object) return;
  // Only the object itself is marked: its children are doomed through it for as long as they
  // stay its children (GameObject::destroyRequested), and go with it at the end of the frame.
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
    if (gameObject->destroyRequested_) return;
    gameObject->destroyRequested_ = true;
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    if (component->destroyRequested_) return;
    component->destroyRequested_ = true;
  }
  anyDestroyRequested_ = true;
  destroyQueue_.push_back(object);
}

void Engine::DestroyComponentNow(Component& component) {
  if (component.deleted_) return;
  DeliverDisable(component);
  StopAllCoroutines(component);
  if (component.awoken_) InvokeGuarded(component, "OnDestroy", [&] { component.OnDestroy(); });
  DelistHooks(component);  // an OnDestroy that enabled it again may not keep it listed
  component.deleted_ = true;
  Unregister(component);
  listsDirty_ = true;
}

void Engine::DestroyNow(GameObject& object) {
  if (object.deleted_) return;
  for (Transform* child : std::vector<Transform*>(object.transform().children_)) DestroyNow(child->gameObject());
  for (auto& component : object.components_) DestroyComponentNow(*component);
  for (std::size_t i = 0; i < systemOrder_.size(); ++i)
    GuardSystem(*systemOrder_[i], "OnObjectDestroyed", [&](EngineSystem& system) { system.OnObjectDestroyed(object); });
  if (Transform* parent = object.transform().parent_) {
    object.transform().ShiftWatchesOfAncestors(-1);
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform()), siblings.end());
    object.transform().parent_ = nullptr;
  }
  object.deleted_ = true;
  Unregister(object);
  listsDirty_ = true;
}

void Engine::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroyQueue_);
    for (Object* object : batch) {
      if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyNow(*gameObject);
      } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*component);
      }
    }
  }
  anyDestroyRequested_ = false;  // every marked object and component is gone now
  CompactLists();
}

// Destroys every top-level object (but those kept across scene changes, when asked) and what
// their OnDisable and OnDestroy make meanwhile, in rounds; a run that keeps making objects as
// they go is cut off and logged.
void Engine::DestroyAllObjects(bool keepSurvivors) {
  constexpr int kMaxRounds = 16;
  for (int round = 0; round < kMaxRounds; ++round) {
    bool any = false;
    for (GameObject* object : std::vector<GameObject*>(objectOrder_)) {
      if (object->deleted_ || object->transform().parent() != nullptr) continue;
      if (keepSurvivors && object->scene_ == kDontDestroyOnLoadScene) continue;
      Destroy(object);
      any = true;
    }
    FlushDestroyed();
    if (!any) return;
  }
  Log::Error("Objects kept being made while the scene '" + activeScene_.name + "' was unloaded; the rest stay");
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  auto deletedComponent = [](Component* component) { return component->deleted_; };
  std::erase_if(startQueue_, deletedComponent);
  for (auto& entry : coroutines_)
    if (entry->owner != nullptr && entry->owner->deleted_) DetachFromOwner(*entry);
  std::vector<Component*> deadComponents;
  std::vector<GameObject*> deadObjects;
  for (GameObject* object : objectOrder_) {
    if (object->deleted_) {
      deadObjects.push_back(object);
      continue;
    }
    auto& list = object->components_;
    for (auto it = list.begin(); it != list.end();) {
      if ((*it)->deleted_) {
        it = list.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::erase_if(objectOrder_, [](GameObject* object) { return object->deleted_; });
  for (GameObject* object : deadObjects) delete object;
}

// ---------------------------------------------------------------------------------------------
// Copying a hierarchy

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  std::vector<const GameObject*> sources;
  std::vector<const Transform*> pending{&original.transform()};
  while (!pending.empty()) {  // depth first, children in order
    const Transform* at = pending.back();
    pending.pop_back();
    sources.push_back(&at->gameObject());
    for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) pending.push_back(*it);
  }

  std::vector<GameObject*> batch;
  std::vector<GameObject*>* outerBatch = wakeBatch_;
  wakeBatch_ = &batch;
  std::unordered_map<std::uint64_t, ObjectId> remap;
  std::unordered_map<const GameObject*, GameObject*> copies;
  for (const GameObject* source : sources) {
    GameObject* copy = CreateObject(source == &original ? source->name() + "(Clone)" : source->name());
    copy->tag_ = source->tag_;
    copy->activeSelf_ = source->activeSelf_;
    copy->transform_.localPosition_ = source->transform_.localPosition_;
    copy->transform_.localRotation_ = source->transform_.localRotation_;
    copy->transform_.localScale_ = source->transform_.localScale_;
    copies[source] = copy;
    remap[source->id().serial] = copy->id();
  }
  // Components get their identities first so that handles between them can be remapped.
  std::vector<std::pair<const Component*, ObjectId>> componentIds;
  for (const GameObject* source : sources)
    for (const auto& component : source->components_) {
      if (component->deleted_ || component->destroyRequested_) continue;
      const ObjectId id = Reserve();
      componentIds.push_back({component.get(), id});
      remap[component->id().serial] = id;
    }

  GameObject* root = copies[&original];
  for (const GameObject* source : sources) {
    if (source == &original) continue;
    GameObject* copy = copies[source];
    GameObject* copyParent = copies[&source->transform().parent()->gameObject()];
    copy->transform_.parent_ = &copyParent->transform_;
    copyParent->transform_.children_.push_back(&copy->transform_);
  }
  if (parent != nullptr) {
    root->transform_.parent_ = parent;
    parent->children_.push_back(&root->transform_);
    for (GameObject* copy : batch) copy->scene_ = parent->gameObject().scene_;
  }

  detail::ActiveHandleRemap() = &remap;
  for (auto& [source, id] : componentIds) {
    if (source->cloner_ == nullptr) {
      Log::Warning("Component of '" + source->gameObject().name() + "' cannot be copied; the copy goes without it");
      slots_[id.index] = {};
      freeSlots_.push_back(id.index);
      continue;
    }
    Component* clone = source->cloner_(*source);
    Bind(id, *clone);
    clone->gameObject_ = copies[&source->gameObject()];
    clone->cloner_ = source->cloner_;
    clone->frameHooks_ = source->frameHooks_;  // also when its copy constructor skipped Component's
    clone->createdFrame_ = frameCount_;
    clone->gameObject_->components_.emplace_back(clone);
  }
  detail::ActiveHandleRemap() = nullptr;

  const bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy();
  for (GameObject* copy : batch) {
    Transform* at = copy->transform().parent();
    const bool above = copy == root ? parentActive : at->gameObject().activeInHierarchy_;
    copy->activeInHierarchy_ = above && copy->activeSelf_;
  }
  wakeBatch_ = outerBatch;
  if (outerBatch != nullptr) {
    outerBatch->insert(outerBatch->end(), batch.begin(), batch.end());
  } else {
    AwakenBuilt(batch);
  }
  return root;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) { sceneBuilders_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return sceneBuilders_.find(name) != sceneBuilders_.end(); }

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the game");
    return;
  }
  pendingScene_ = std::string(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the game");
    return AsyncOperation::Finished(name);
  }
  auto operation = std::make_shared<AsyncOperation>();
  operation->scene_ = std::string(name);
  backgroundLoads_.push_back(operation);
  return operation;
}

bool Engine::LoadSceneImmediately(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the game");
    return false;
  }
  SwitchScene(std::string(name));
  return true;
}

void Engine::SwitchScene(const std::string& name) {
  DestroyAllObjects(/*keepSurvivors=*/true);

  activeScene_ = {name, ++lastSceneHandle_};
  std::vector<GameObject*> built;
  std::vector<GameObject*>* outerBatch = wakeBatch_;
  wakeBatch_ = &built;
  buildingScene_ = activeScene_.handle;
  const SceneBuilder builder = sceneBuilders_[name];  // a copy: the builder may register scenes
  try {
    builder();
  } catch (const std::exception& error) {
    Log::Error("Scene '" + name + "' stopped building with an error: " + error.what());
  } catch (...) {
    Log::Error("Scene '" + name + "' stopped building with an unknown error");
  }
  buildingScene_ = 0;
  wakeBatch_ = outerBatch;
  AwakenBuilt(built);
  for (std::size_t i = 0; i < systemOrder_.size(); ++i)
    GuardSystem(*systemOrder_[i], "OnSceneLoaded", [&](EngineSystem& system) { system.OnSceneLoaded(); });
}

void Engine::AdvanceBackgroundLoad() {
  if (backgroundLoads_.empty()) return;
  auto operation = backgroundLoads_.front();
  if (operation->progress_ < 0.9f) operation->progress_ = std::min(0.9f, operation->progress_ + backgroundLoadStep_);
  if (operation->progress_ >= 0.9f && operation->allowActivation_) {
    backgroundLoads_.erase(backgroundLoads_.begin());
    SwitchScene(operation->scene_);
    operation->progress_ = 1.0f;
    operation->done_ = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Timed steps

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
  entry.nextOfOwner = owner.coroutines_;
  if (owner.coroutines_ != nullptr) owner.coroutines_->previousOfOwner = &entry;
  owner.coroutines_ = &entry;
}

void Engine::DetachFromOwner(CoroutineEntry& entry) {
  Component* owner = entry.owner;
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
  entry.waitFrame = frameCount_;
  entry.wakeAt = (kind == WaitKind::RealTime ? realTime_ : gameTime_) + seconds;
  entry.until = std::move(until);
  NoteWait(entry);
}

// Keeps the earliest moment any routine may be due, so a frame in which none is skips the walk.
void Engine::NoteWait(const CoroutineEntry& entry) {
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
    CoroutineEntry* newer = entry->previousOfOwner;
    DestroyEntry(*entry);
    entry = newer;
  }
}

void Engine::ResumeCoroutines() {
  if (!anyFrameWait_ && !anyCoroutineDone_ && gameTime_ < earliestGameWake_ && realTime_ < earliestRealWake_) return;
  // Gathered afresh over this walk; routines that begin a wait meanwhile add theirs.
  anyFrameWait_ = false;
  anyCoroutineDone_ = false;
  earliestGameWake_ = earliestRealWake_ = std::numeric_limits<double>::infinity();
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
      if (!entry->done) NoteWait(*entry);
      continue;
    }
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

void Engine::AddLog(LogLevel level, std::string_view text) { logs_.push_back({level, std::string(text)}); }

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
