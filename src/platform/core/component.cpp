/*
 * Forwards component requests to the current engine, passing the component along as the owner of
 * its coroutines. Without an engine, coroutine calls do nothing or return a default handle, while
 * enabling still takes effect.
 */
#include "platform/core/component.h"

#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/type_name.h"

namespace cc {

namespace detail {

void ReportCallbackFailure(const Component& component, std::string_view callback, const char* what) {
  Log::Error("Exception in " + std::string(callback) + " of " + ReadableTypeName(typeid(component)) + " on '" +
             component.name() + "': " + what);
}

}  // namespace detail

std::function<bool()> Component::LifeCheck() const {
  // Captures a Ref instead of a bare pointer, and tests it anew at each call.
  return [self = Ref<const Component>(this)] { return static_cast<bool>(self); };
}

void Component::setEnabled(bool enabled) {
  if (Engine* engine = Engine::Current()) {
    engine->SetComponentEnabled(*this, enabled);
  } else if (enabled_ != enabled) {
    // With no engine to go through, the flag is written directly, and the transform subtree is
    // marked only on a real change.
    enabled_ = enabled;
    if (gameObject_ != nullptr) gameObject_->transform().MarkSubtreeChanged();
  }
}

CoroutineHandle Component::StartCoroutine(Routine routine) {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->StartCoroutine(*this, std::move(routine)) : CoroutineHandle{};
}

void Component::StopCoroutine(CoroutineHandle handle) {
  if (Engine* engine = Engine::Current()) engine->StopCoroutine(*this, handle);
}

void Component::StopAllCoroutines() {
  if (Engine* engine = Engine::Current()) engine->StopAllCoroutines(*this);
}

}  // namespace cc
