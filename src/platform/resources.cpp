/*
 * Counts the calls to unload unused assets during a run, for reading back.
 */
#include "platform/resources.h"

#include "platform/run_static.h"

namespace cc {
namespace {
RunStatic<int> unloadCalls;
}

void Resources::UnloadUnusedAssets() { ++unloadCalls.Get(); }

int Resources::unloadUnusedAssetsCount() { return unloadCalls.Get(); }

}  // namespace cc
