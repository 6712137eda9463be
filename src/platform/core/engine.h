#pragma once
// The engine: owns the objects of the scenes, runs the frame loop and the clocks, and hosts
// the systems (physics, audio, storage ...) that plug into the loop. One engine is current at
// a time; game code reaches it through the facades (Time, SceneManager, Log, lookups).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/hook_list.h"
#include "platform/core/log.h"
#include "platform/base/main_thread_dispatcher.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace cc {

// A service that runs beside the objects: created per engine run, called by the loop.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnFrameStart() {}
  virtual void OnFixedStep(float /*step*/) {}
  virtual void OnFrameEnd() {}
  virtual void OnSceneLoaded() {}
  virtual void OnObjectDestroyed(GameObject& /*object*/) {}
};

struct EngineOptions {
  std::filesystem::path dataDirectory;     // empty: no preferences on disk
  std::filesystem::path contentDirectory;  // empty: the game's own data folder
  bool manualClocks = false;            // the test harness drives real time and UTC itself
  bool consoleLog = true;
  // Log lines kept in memory: 0 keeps every line of the run (tests read them); otherwise the
  // newest lines, between this many and twice this many, so a long session's capture stays bounded.
  std::size_t logCapacity = 0;
  std::uint32_t randomSeed = 0;         // 0: seeded from the device
  // Settings given on the command line; they win over both settings files.
  std::vector<std::pair<std::string, std::string>> settingOverrides;
};

class Engine {
 public:
  static Engine* Current() { return current_; }

  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return options_; }
  const std::filesystem::path& contentDirectory() const { return options_.contentDirectory; }
  std::map<std::string, std::string, std::less<>>& settings() { return settings_; }
  std::uint64_t runId() const { return runId_; }

  // One frame of the loop; realSeconds is the unscaled time since the last frame.
  void Frame(double realSeconds);
  void RequestQuit() { quitRequested_ = true; }
  // Other threads hand work to the main thread here; it runs at the start of the next frame.
  MainThreadDispatcher& dispatcher() { return dispatcher_; }
  bool quitRequested() const { return quitRequested_; }

  // Systems, one per type. A run installs its systems once, before the first frame, in the order
  // the loop calls them (platform/systems/ declares the game's order). A system first asked for
  // after that is made then and runs after the installed ones, with a warning.
  template <class... Systems>
  void InstallSystems() {
    (InstallSystem(std::type_index(typeid(Systems)), &MakeSystem<Systems>), ...);
    systemsInstalled_ = true;
  }
  bool systemsInstalled() const { return systemsInstalled_; }
  template <class T>
  T& System() {
    auto found = systems_.find(std::type_index(typeid(T)));
    if (found != systems_.end()) return static_cast<T&>(*found->second);
    return static_cast<T&>(AddSystem(std::type_index(typeid(T)), std::make_unique<T>(), /*installing=*/false));
  }
  template <class T>
  T* FindSystem() const {
    auto found = systems_.find(std::type_index(typeid(T)));
    return found == systems_.end() ? nullptr : static_cast<T*>(found->second);
  }
  // The systems in the order the loop calls them.
  const std::vector<EngineSystem*>& systems() const { return systemOrder_; }

  // Objects.
  GameObject* CreateObject(std::string name);
  void Destroy(Object* object);  // deferred to the end of the frame
  GameObject* Instantiate(const GameObject& original, Transform* parent);
  void MarkDontDestroyOnLoad(GameObject& object);
  // Runs `make` as if no scene were being set up or copied: what it creates wakes as it is made,
  // as a template made before the first scene does, whenever it is first asked for.
  template <class Make>
  void MakeOutsideSceneBuild(Make&& make) {
    std::vector<GameObject*>* const outerBatch = wakeBatch_;
    const int outerScene = buildingScene_;
    wakeBatch_ = nullptr;
    buildingScene_ = 0;
    struct Restore {
      Engine& engine;
      std::vector<GameObject*>* batch;
      int scene;
      ~Restore() {
        engine.wakeBatch_ = batch;
        engine.buildingScene_ = scene;
      }
    } restore{*this, outerBatch, outerScene};
    make();
  }
  const std::vector<GameObject*>& objects() const { return objectOrder_; }
  Object* Resolve(ObjectId id) const;
  // Objects whose watched Transform (or an ancestor) moved since the list was last taken, each
  // once; destroyed ones are left out. The pointers are for use at once, not to keep.
  void TakeMovedWatched(std::vector<GameObject*>& moved);

  // Scenes.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  void LoadScene(std::string_view name);  // switches at the end of this frame
  // An unknown name is logged; the operation answered is done and does nothing.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Switches right away, outside any frame: the first scene at boot.
  bool LoadSceneImmediately(std::string_view name);
  const std::string& activeSceneName() const { return activeScene_.name; }
  int activeSceneHandle() const { return activeScene_.handle; }
  // How far a background load gets each frame until it reaches 0.9.
  void setBackgroundLoadStep(float step) { backgroundLoadStep_ = step; }

  // Clocks.
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale);
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  double fixedTime() const { return fixedTime_; }
  std::uint64_t frameCount() const { return frameCount_; }
  std::chrono::system_clock::time_point utcNow() const;
  void setGameTime(double seconds) { gameTime_ = seconds; }
  void setRealTime(double seconds) { realTime_ = seconds; }
  void setUtcNow(std::chrono::system_clock::time_point now) { utcNow_ = now; }
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // Log capture.
  void AddLog(LogLevel level, std::string_view text);
  const std::vector<LogEntry>& logs() const { return logs_; }
  void ClearLogs() { logs_.clear(); }
  void setConsoleLog(bool echo) { options_.consoleLog = echo; }

  // Used by components.
  void OnComponentAttached(Component& component, bool wake = true);
  void ListMovedWatched(ObjectId object) { movedWatched_.push_back(object); }
  void WakeComponent(Component& component) { Activate(component); }
  void SetObjectActive(GameObject& object, bool active);
  void SetComponentEnabled(Component& component, bool enabled);
  CoroutineHandle StartCoroutine(Component& owner, Routine routine);
  void StopCoroutine(Component& owner, CoroutineHandle handle);
  void StopAllCoroutines(Component& owner);
  void BeginWait(CoroutineEntry& entry, WaitKind kind, double seconds, std::function<bool()> until);

 private:
  struct SceneInfo {
    std::string name;
    int handle = 0;
  };
  static constexpr int kDontDestroyOnLoadScene = -1;

  ObjectId Reserve();
  void Bind(ObjectId id, Object& object);
  ObjectId Register(Object& object);
  void Unregister(Object& object);
  void RefreshActiveInHierarchy(GameObject& object, bool parentActive);
  bool Doomed(const Component& component) const;
  void Activate(Component& component);
  void DeliverDisable(Component& component);
  void Deactivate(Component& component);
  void EnlistHooks(Component& component);
  void DelistHooks(Component& component);
  void DestroyAllObjects(bool keepSurvivors);
  template <class Call>
  void GuardSystem(EngineSystem& system, const char* hook, Call&& call);
  void AwakenBuilt(const std::vector<GameObject*>& built);
  void RunFixedSteps();
  void RunStarts();
  void ResumeCoroutines();
  void DestroyEntry(CoroutineEntry& entry);
  void AttachToOwner(CoroutineEntry& entry, Component& owner);
  void DetachFromOwner(CoroutineEntry& entry);
  void NoteWait(const CoroutineEntry& entry);
  void FlushDestroyed();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void SwitchScene(const std::string& name);
  void AdvanceBackgroundLoad();
  void CompactLists();

  static inline Engine* current_ = nullptr;
  EngineOptions options_;
  std::uint64_t runId_;

  struct Slot {
    Object* object = nullptr;
    std::uint64_t serial = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;

  std::vector<GameObject*> objectOrder_;  // owns the objects, creation order
  // The components each per-frame pass calls: started, OnEnable delivered (and its OnDisable
  // not yet), overriding that hook.
  HookList updateList_;
  HookList fixedUpdateList_;
  HookList lateUpdateList_;
  std::vector<Component*> startQueue_;
  std::vector<Object*> destroyQueue_;
  std::vector<ObjectId> movedWatched_;
  bool anyDestroyRequested_ = false;  // something is marked for the end of the frame
  bool listsDirty_ = false;

  std::vector<std::unique_ptr<CoroutineEntry>> coroutines_;
  std::uint64_t lastCoroutineId_ = 0;
  // What the routines wait for, at the earliest (gathered by the last walk and every wait since).
  bool anyFrameWait_ = false;
  bool anyCoroutineDone_ = false;
  double earliestGameWake_ = 0;
  double earliestRealWake_ = 0;

  std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
  SceneInfo activeScene_;
  int lastSceneHandle_ = 0;
  int buildingScene_ = 0;  // non-zero while a scene's set-up runs
  // Objects created while a scene is built or a hierarchy copied wake up together afterwards.
  std::vector<GameObject*>* wakeBatch_ = nullptr;
  std::string pendingScene_;
  std::vector<std::shared_ptr<AsyncOperation>> backgroundLoads_;
  float backgroundLoadStep_ = 0.3f;

  template <class T>
  static std::unique_ptr<EngineSystem> MakeSystem() { return std::make_unique<T>(); }
  void InstallSystem(std::type_index type, std::unique_ptr<EngineSystem> (*make)());
  EngineSystem& AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system, bool installing);

  std::map<std::type_index, EngineSystem*> systems_;
  std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;  // in loop order
  std::vector<EngineSystem*> systemOrder_;
  bool systemsInstalled_ = false;

  double gameTime_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
  bool inFixedStep_ = false;
  std::uint64_t frameCount_ = 0;
  std::chrono::system_clock::time_point utcNow_;
  std::chrono::steady_clock::time_point startedAt_;

  MainThreadDispatcher dispatcher_;
  std::vector<LogEntry> logs_;
  std::map<std::string, std::string, std::less<>> settings_;
  bool quitRequested_ = false;
};

// Lookups and object operations of the current engine run.
void Destroy(Object* object);
inline void Destroy(Object& object) { Destroy(&object); }
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
void DontDestroyOnLoad(GameObject& object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Engine* engine = Engine::Current();
  if (engine == nullptr) return nullptr;
  for (GameObject* object : engine->objects()) {
    if (object->destroyRequested() || (!includeInactive && !object->activeInHierarchy())) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  Engine* engine = Engine::Current();
  if (engine == nullptr) return found;
  for (GameObject* object : engine->objects()) {
    if (object->destroyRequested() || (!includeInactive && !object->activeInHierarchy())) continue;
    for (T* component : object->GetComponents<T>()) found.push_back(component);
  }
  return found;
}

}  // namespace cc
