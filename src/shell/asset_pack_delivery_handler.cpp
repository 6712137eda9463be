/*
 * Queries the state of a single pack, named by the build settings or by the default. Start returns
 * without waiting; logging and the freeing of assets happen in the callback, once the states
 * arrive.
 */
#include "shell/asset_pack_delivery_handler.h"

#include "platform/base/text.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/settings.h"
#include "platform/sdk/asset_pack_service.h"

namespace cc {

void AssetPackDeliveryHandler::Start() {
  const std::string pack = Settings::Text(AssetPackService::kDataPackSetting, kDefaultDataPack);
  AssetPackService::GetAssetPackStateAsync({pack}, [](std::vector<AssetPackState> states) {
    for (const AssetPackState& state : states)
      Log::Info(FormatIndexed("Pack: {0} | Status: {1}", state.name, ToString(state.status)));
    Resources::UnloadUnusedAssets();
  });
}

}  // namespace cc
