// Copying a hierarchy: a new object tree like the original, its references remapped to the copies.

#include "platform/core/engine.h"

#include <algorithm>
#include <unordered_map>

namespace cc {

// The copy is built in passes: collect the source tree, create bare objects, reserve component
// ids, link parents, clone components, then settle the active flags. The ids exist before the
// first component is cloned, so a reference can point to a copy made later. Waking waits until the
// tree is complete, and inside an outer batch it is left to that batch.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  std::vector<const GameObject*> sources;
  std::vector<const Transform*> pending{&original.transform()};
  while (!pending.empty()) {  // depth first, children in order
    const Transform* at = pending.back();
    pending.pop_back();
    sources.push_back(&at->gameObject());
    // Pushed in reverse so the first child is popped first: a root with A (holding A1) and B gives
    // root, A, A1, B.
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
    // The original's parent lies outside the copied tree and has no entry in copies.
    if (source == &original) continue;
    GameObject* copy = copies[source];
    GameObject* copyParent = copies[&source->transform().parent()->gameObject()];
    copy->transform_.parent_ = &copyParent->transform_;
    copyParent->transform_.children_.push_back(&copy->transform_);
  }
  if (parent != nullptr) {
    root->transform_.parent_ = parent;
    parent->children_.push_back(&root->transform_);
    // Replaces the scene CreateObject chose, so copies placed under an object kept across scene
    // changes carry its mark too.
    for (GameObject* copy : batch) copy->scene_ = parent->gameObject().scene_;
  }

  detail::ActiveHandleRemap() = &remap;
  for (auto& [source, id] : componentIds) {
    if (source->cloner_ == nullptr) {
      Log::Warning("Component of '" + source->gameObject().name() + "' cannot be copied; the copy goes without it");
      // The emptied slot has serial 0, so a reference already mapped to this id resolves to null.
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
  // The map is a local, so the shared pointer must not outlive this call.
  detail::ActiveHandleRemap() = nullptr;

  const bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy();
  // Parents come before their children in the batch, so a parent's flag is final when its child
  // reads it.
  for (GameObject* copy : batch) {
    Transform* at = copy->transform().parent();
    const bool above = copy == root ? parentActive : at->gameObject().activeInHierarchy_;
    copy->activeInHierarchy_ = above && copy->activeSelf_;
  }
  // Restored before waking: an object created by an Awake must not join the batch being walked.
  wakeBatch_ = outerBatch;
  if (outerBatch != nullptr) {
    outerBatch->insert(outerBatch->end(), batch.begin(), batch.end());
  } else {
    AwakenBuilt(batch);
  }
  return root;
}

}  // namespace cc
