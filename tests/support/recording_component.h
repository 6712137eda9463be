#pragma once
// A component that writes every lifecycle call it receives into a shared journal.

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace cc::test_support {

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  Journal* journal = nullptr;
  std::string label;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnMessage(std::string_view message) override { Note(std::string("Message:") + std::string(message)); }

 private:
  void Note(const std::string& call) {
    if (journal != nullptr) journal->push_back(label + "." + call);
  }
};

// Adds a recorder that is filled in before its Awake: at run time an active object wakes a new
// component at once, so the object is held inactive while the recorder is set up.
inline Recorder* AddRecorder(GameObject* object, Journal& journal, std::string label) {
  const bool active = object->activeSelf();
  object->SetActive(false);
  auto* recorder = object->AddComponent<Recorder>();
  recorder->journal = &journal;
  recorder->label = std::move(label);
  object->SetActive(active);
  return recorder;
}

}  // namespace cc::test_support
