// How the engine calls a system's hook: what it throws is logged and the frame goes on.
#pragma once

#include <exception>
#include <string>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_name.h"

namespace cc {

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

}  // namespace cc
