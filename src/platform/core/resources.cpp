/*
 * Counts unload requests in a per-run counter, which reads 0 again in a new engine run.
 */
#include "platform/core/resources.h"

#include "platform/core/run_static.h"

namespace cc {
namespace {
RunStatic<int> unloadCalls;
}

void Resources::UnloadUnusedAssets() { ++unloadCalls.Get(); }

int Resources::unloadUnusedAssetsCount() { return unloadCalls.Get(); }

}  // namespace cc
