#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace cc {

void Component::setEnabled(bool enabled) {
  if (Engine* engine = Engine::Current()) {
    engine->SetComponentEnabled(*this, enabled);
  } else {
    enabled_ = enabled;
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
