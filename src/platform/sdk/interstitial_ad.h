#pragma once
// An interstitial ad: shown between two screens until the player closes it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/full_screen_ad.h"

namespace cc {

class InterstitialAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;

  explicit InterstitialAd(std::string adUnitId) : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId)) {}

  static void Load(const std::string& adUnitId, LoadCallback onLoaded);
  void Show();
};

}  // namespace cc
