// The asset pack check logs each pack's status and frees unused assets; the low-memory handler
// frees them on every notification while it is enabled.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/sdk/low_memory_notification.h"
#include "platform/testing/engine_harness.h"
#include "shell/asset_pack_delivery_handler.h"
#include "shell/low_memory_handler.h"

namespace cc {
namespace {

// Both tests drive a component through the engine and read the global count of unused-asset
// unloads as the sign that it acted. The pack check answers some frames after it starts, so its
// test looks once before and once after the answer. The low-memory handler reacts inside the
// notification call, so its test needs a frame only for the destruction.
TEST(AssetPackDeliveryHandler, LogsThePackStatusThenUnloadsUnusedAssets) {
  struct Case {
    const char* pack;
    const char* line;
  };
  for (const Case& c : {Case{"data", "Pack: data | Status: Completed"},
                        Case{"voices", "Pack: voices | Status: NotInstalled"}}) {
    EngineOptions options = EngineHarness::DefaultOptions();
    // The pack name is a start-up setting, so it has to be in the options before the engine is
    // built.
    options.settingOverrides = {{"assets.dataPack", c.pack}};
    EngineHarness h(options);
    GameObject::Create("Packs")->AddComponent<AssetPackDeliveryHandler>();
    h.Step();
    EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 0) << "the answer comes later";
    h.StepFrames(3);
    EXPECT_TRUE(h.HasLog(LogLevel::Info, c.line)) << c.pack;
    // Exactly one unload is expected for an installed pack and for a missing one.
    EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 1);
  }
}

TEST(LowMemoryHandler, EachNotificationWhileEnabledUnloadsUnusedAssets) {
  EngineHarness h;
  auto* handler = GameObject::Create("Memory")->AddComponent<LowMemoryHandler>();
  // No frame runs after the component is added, so it must be listening from that moment.
  LowMemoryNotification::Raise();
  LowMemoryNotification::Raise();
  EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 2);
  EXPECT_EQ(h.CountLog("Low memory warning received! Unloading unused assets..."), 2);
  EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Low memory warning received! Unloading unused assets..."));
  // While disabled the handler must miss the notification completely: the count stays at 2 and
  // goes to 3 only with the first one after it is enabled again.
  handler->setEnabled(false);
  LowMemoryNotification::Raise();
  EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 2);
  handler->setEnabled(true);
  LowMemoryNotification::Raise();
  EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 3) << "enabled again, it hears again";
  Destroy(handler->gameObject());
  // The destruction is carried out by the frame, so the step has to come before the last
  // notification.
  h.Step();
  LowMemoryNotification::Raise();
  EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 3) << "a destroyed handler no longer listens";
}

}  // namespace
}  // namespace cc
