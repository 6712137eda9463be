#pragma once
// Asset housekeeping: dropping loaded assets nothing uses any more (after a low-memory warning
// or a scene change). Headless there is nothing to free; the calls are counted per run.

namespace cc {

class Resources {
 public:
  static void UnloadUnusedAssets();
  static int unloadUnusedAssetsCount();
};

}  // namespace cc
